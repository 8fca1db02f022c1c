#include "platform/offscreen_framebuffer.h"

#include "platform/gl_headers.h"

#include "platform/gl_extensions.h"

namespace {
const GLenum kColourFormat = GL_RGBA8;
const GLenum kDepthFormat = GL_DEPTH_COMPONENT16;
// GL_FRAMEBUFFER_FLIP_Y_MESA, which mingw's GL headers do not define.
const GLenum kFramebufferFlipY = 0x8BBB;

// Mesa rasterises into a window's framebuffer with the y axis turned over against a framebuffer
// object's, so where an edge runs exactly through a pixel centre the fill rule picks another pixel:
// a frame drawn into a plain object differs from the window's in a few edge pixels, and every seed's
// frames would change. Mesa's flip-y parameter has the bound object drawn as a window is. A driver
// without it records GL_INVALID_ENUM, read off here, and draws into the object as it is.
void layOutAsAWindow() {
    const GLExtensions& gl = glExtensions();
    if (gl.framebufferParameteri == nullptr) return;
    gl.framebufferParameteri(GL_FRAMEBUFFER, kFramebufferFlipY, GL_TRUE);
    glGetError();
}
}  // namespace

bool OffscreenFramebuffer::makeTarget(int width, int height, int samples, Target* target) {
    const GLExtensions& gl = glExtensions();
    // Storage with 0 samples is plain single-sampled storage.
    while (glGetError() != GL_NO_ERROR) {
    }
    gl.genRenderbuffers(1, &target->colour);
    gl.bindRenderbuffer(GL_RENDERBUFFER, target->colour);
    gl.renderbufferStorageMultisample(GL_RENDERBUFFER, samples, kColourFormat, width, height);
    // A colour buffer the driver cannot hold is refused here, at once: going on would allocate the
    // depth buffer (gigabytes, for seconds) before the framebuffer check says the same.
    if (glGetError() != GL_NO_ERROR) {
        gl.bindRenderbuffer(GL_RENDERBUFFER, 0);
        return false;
    }
    gl.genRenderbuffers(1, &target->depth);
    gl.bindRenderbuffer(GL_RENDERBUFFER, target->depth);
    gl.renderbufferStorageMultisample(GL_RENDERBUFFER, samples, kDepthFormat, width, height);
    gl.bindRenderbuffer(GL_RENDERBUFFER, 0);
    gl.genFramebuffers(1, &target->framebuffer);
    gl.bindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target->colour);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target->depth);
    // The multisampled frames have always been drawn into an object laid out as objects are, and stay
    // so, that their pixels do not change either; the resolve turns them over as need be.
    if (samples == 0) layOutAsAWindow();
    return gl.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void OffscreenFramebuffer::releaseTarget(Target* target) {
    const GLExtensions& gl = glExtensions();
    if (target->framebuffer != 0) gl.deleteFramebuffers(1, &target->framebuffer);
    if (target->colour != 0) gl.deleteRenderbuffers(1, &target->colour);
    if (target->depth != 0) gl.deleteRenderbuffers(1, &target->depth);
    *target = Target();
}

bool OffscreenFramebuffer::create(int width, int height, int samples, std::string* error) {
    release();
    const GLExtensions& gl = glExtensions();
    if (!gl.hasFramebufferObjects()) {
        *error = "the OpenGL driver has no framebuffer objects";
        return false;
    }
    if (!makeTarget(width, height, 0, &single_)) {
        *error = "the OpenGL driver refuses a " + std::to_string(width) + "x" + std::to_string(height) +
                 " framebuffer with a 16-bit depth buffer";
        release();
        return false;
    }
    if (samples > 0 && !makeTarget(width, height, samples, &multisampled_)) {
        *error = "the OpenGL driver refuses a " + std::to_string(samples) + "-sample framebuffer";
        release();
        return false;
    }
    // The last one made is bound for drawing and reading; a multisampled one is read through resolve().
    width_ = width;
    height_ = height;
    samples_ = samples;
    return true;
}

void OffscreenFramebuffer::release() {
    if (single_.empty() && multisampled_.empty()) return;
    glExtensions().bindFramebuffer(GL_FRAMEBUFFER, 0);
    releaseTarget(&multisampled_);
    releaseTarget(&single_);
    width_ = height_ = samples_ = 0;
}

void OffscreenFramebuffer::resolve() {
    if (multisampled_.framebuffer == 0) return;
    const GLExtensions& gl = glExtensions();
    // A blit is clipped by the scissor box; the whole frame is resolved whatever the drawing left.
    const bool scissored = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    if (scissored) glDisable(GL_SCISSOR_TEST);
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_.framebuffer);
    gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, single_.framebuffer);
    gl.blitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, single_.framebuffer);
    gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, multisampled_.framebuffer);
    if (scissored) glEnable(GL_SCISSOR_TEST);
}

void OffscreenFramebuffer::copyToWindow() {
    if (single_.framebuffer == 0) return;
    resolve();
    const GLExtensions& gl = glExtensions();
    const bool scissored = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    if (scissored) glDisable(GL_SCISSOR_TEST);
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, single_.framebuffer);
    gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl.blitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl.bindFramebuffer(GL_FRAMEBUFFER, multisampled_.framebuffer != 0 ? multisampled_.framebuffer : single_.framebuffer);
    if (scissored) glEnable(GL_SCISSOR_TEST);
}
