#include "platform/offscreen_framebuffer.h"

// The still frame's target in the browser: the frame is drawn with a 16-bit depth buffer, as on the
// desktop, and copied onto the canvas when it is resolved. The canvas's own depth buffer is the
// browser's choice (24 bits with SwiftShader), and where surfaces meet far off in the fog the depth
// precision decides which one shows.
//
// The objects are WebGL's own, made and bound beneath gl4es with WebGL's calls: gl4es's framebuffer
// objects fall back to 4-bit colour (WebGL 1 has no 8-bit colour renderbuffer), and while its own
// record says the default framebuffer is bound it binds none of its own, so everything it draws goes
// into the object bound here. The colour is an RGBA8 texture, the depth a DEPTH_COMPONENT16
// renderbuffer.
#include <webgl/webgl1.h>

// gl4es's own, named here: its GL/gl.h would rename WebGL's calls above.
extern "C" void gl4es_glFlush(void);

namespace {
// Draws the colour texture over the whole canvas, one texel to a pixel.
// Its corners come through the last vertex attribute, which gl4es's fixed pipeline leaves unused
// (it would be the eighth texture unit's coordinates): the attributes gl4es does use cannot be read
// back (emscripten keeps their client-side arrays) to be put back as they were.
struct CanvasCopy {
    GLuint program = 0;
    GLuint corners = 0;
    GLuint attribute = 0;
};
CanvasCopy canvasCopy;

GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = emscripten_glCreateShader(kind);
    emscripten_glShaderSource(shader, 1, &source, nullptr);
    emscripten_glCompileShader(shader);
    return shader;
}

bool makeCanvasCopy() {
    if (canvasCopy.program != 0) return true;
    const GLuint vertex = compile(GL_VERTEX_SHADER,
                                  "attribute vec2 corner; varying vec2 at;"
                                  "void main() { at = corner * 0.5 + 0.5; gl_Position = vec4(corner, 0.0, 1.0); }");
    const GLuint fragment = compile(GL_FRAGMENT_SHADER,
                                    "precision mediump float; uniform sampler2D frame; varying vec2 at;"
                                    "void main() { gl_FragColor = texture2D(frame, at); }");
    GLint attributes = 0;
    emscripten_glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &attributes);
    canvasCopy.attribute = GLuint(attributes - 1);
    const GLuint program = emscripten_glCreateProgram();
    emscripten_glAttachShader(program, vertex);
    emscripten_glAttachShader(program, fragment);
    emscripten_glBindAttribLocation(program, canvasCopy.attribute, "corner");
    emscripten_glLinkProgram(program);
    emscripten_glDeleteShader(vertex);
    emscripten_glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    emscripten_glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        emscripten_glDeleteProgram(program);
        return false;
    }
    const GLfloat corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    GLint buffer = 0;
    emscripten_glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &buffer);
    emscripten_glGenBuffers(1, &canvasCopy.corners);
    emscripten_glBindBuffer(GL_ARRAY_BUFFER, canvasCopy.corners);
    emscripten_glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    emscripten_glBindBuffer(GL_ARRAY_BUFFER, GLuint(buffer));
    canvasCopy.program = program;
    return true;
}

// The WebGL state the copy changes, put back afterwards: gl4es keeps its own record of it and sets
// only what it believes has changed.
struct SavedState {
    GLint program = 0, texture = 0, activeTexture = 0, buffer = 0, viewport[4] = {0, 0, 0, 0};
    GLboolean depthTest = GL_FALSE, blend = GL_FALSE, scissor = GL_FALSE, cull = GL_FALSE, stencil = GL_FALSE,
              dither = GL_FALSE;

    void save() {
        emscripten_glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        emscripten_glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        emscripten_glActiveTexture(GL_TEXTURE0);
        emscripten_glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        emscripten_glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &buffer);
        emscripten_glGetIntegerv(GL_VIEWPORT, viewport);
        depthTest = emscripten_glIsEnabled(GL_DEPTH_TEST);
        blend = emscripten_glIsEnabled(GL_BLEND);
        scissor = emscripten_glIsEnabled(GL_SCISSOR_TEST);
        cull = emscripten_glIsEnabled(GL_CULL_FACE);
        stencil = emscripten_glIsEnabled(GL_STENCIL_TEST);
        dither = emscripten_glIsEnabled(GL_DITHER);
    }

    static void set(GLenum cap, GLboolean on) {
        if (on)
            emscripten_glEnable(cap);
        else
            emscripten_glDisable(cap);
    }

    void restore() const {
        emscripten_glBindBuffer(GL_ARRAY_BUFFER, GLuint(buffer));
        emscripten_glUseProgram(GLuint(program));
        emscripten_glBindTexture(GL_TEXTURE_2D, GLuint(texture));
        emscripten_glActiveTexture(GLenum(activeTexture));
        emscripten_glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        set(GL_DEPTH_TEST, depthTest);
        set(GL_BLEND, blend);
        set(GL_SCISSOR_TEST, scissor);
        set(GL_CULL_FACE, cull);
        set(GL_STENCIL_TEST, stencil);
        set(GL_DITHER, dither);
    }
};
}  // namespace

bool OffscreenFramebuffer::makeTarget(int width, int height, int, Target* target) {
    // Made before gl4es binds any texture or renderbuffer of its own: both bindings go back to none,
    // as its record has them.
    emscripten_glActiveTexture(GL_TEXTURE0);
    emscripten_glGenTextures(1, &target->colour);
    emscripten_glBindTexture(GL_TEXTURE_2D, target->colour);
    emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    emscripten_glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    emscripten_glBindTexture(GL_TEXTURE_2D, 0);
    emscripten_glGenRenderbuffers(1, &target->depth);
    emscripten_glBindRenderbuffer(GL_RENDERBUFFER, target->depth);
    emscripten_glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
    emscripten_glBindRenderbuffer(GL_RENDERBUFFER, 0);
    emscripten_glGenFramebuffers(1, &target->framebuffer);
    emscripten_glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
    emscripten_glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->colour, 0);
    emscripten_glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target->depth);
    return emscripten_glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void OffscreenFramebuffer::releaseTarget(Target* target) {
    if (target->framebuffer != 0) emscripten_glDeleteFramebuffers(1, &target->framebuffer);
    if (target->colour != 0) emscripten_glDeleteTextures(1, &target->colour);
    if (target->depth != 0) emscripten_glDeleteRenderbuffers(1, &target->depth);
    *target = Target();
}

bool OffscreenFramebuffer::create(int width, int height, int samples, std::string* error) {
    release();
    // The still frame is drawn with --fsaa 0; WebGL 1 has no multisampled renderbuffers to draw into.
    if (samples > 0) {
        *error = "the browser's WebGL has no multisampled framebuffers";
        return false;
    }
    if (!makeTarget(width, height, 0, &single_) || !makeCanvasCopy()) {
        *error = "the browser's WebGL refuses a " + std::to_string(width) + "x" + std::to_string(height) +
                 " framebuffer with a 16-bit depth buffer";
        release();
        return false;
    }
    width_ = width;
    height_ = height;
    samples_ = 0;
    return true;
}

void OffscreenFramebuffer::release() {
    if (single_.empty()) return;
    emscripten_glBindFramebuffer(GL_FRAMEBUFFER, 0);
    releaseTarget(&single_);
    width_ = height_ = samples_ = 0;
}

void OffscreenFramebuffer::resolve() {
    if (single_.empty()) return;
    // What gl4es still holds back (the glyphs of glBitmap) is drawn into the frame first.
    gl4es_glFlush();
    SavedState saved;
    saved.save();
    emscripten_glBindFramebuffer(GL_FRAMEBUFFER, 0);
    emscripten_glViewport(0, 0, width_, height_);
    for (GLenum cap : {GL_DEPTH_TEST, GL_BLEND, GL_SCISSOR_TEST, GL_CULL_FACE, GL_STENCIL_TEST, GL_DITHER})
        emscripten_glDisable(cap);
    emscripten_glUseProgram(canvasCopy.program);
    emscripten_glBindTexture(GL_TEXTURE_2D, single_.colour);
    emscripten_glBindBuffer(GL_ARRAY_BUFFER, canvasCopy.corners);
    emscripten_glVertexAttribPointer(canvasCopy.attribute, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    emscripten_glEnableVertexAttribArray(canvasCopy.attribute);
    emscripten_glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    emscripten_glDisableVertexAttribArray(canvasCopy.attribute);
    saved.restore();
    // The next frame is drawn into the object again.
    emscripten_glBindFramebuffer(GL_FRAMEBUFFER, single_.framebuffer);
}

// The page's canvas is the only window, and resolve() already shows the frame there.
void OffscreenFramebuffer::copyToWindow() { resolve(); }
