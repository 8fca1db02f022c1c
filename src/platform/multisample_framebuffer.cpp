/*
 * Builds a framebuffer object from multisampled colour and depth renderbuffers and copies its
 * picture into framebuffer 0 on request. A successful create leaves the object bound, drawing goes
 * into it, and resolve has to run before the pixels are read from framebuffer 0. The object names
 * double as state: 0 means not held, which lets release clean up a set that was only partly built.
 */
#include "platform/multisample_framebuffer.h"

#include "platform/gl_headers.h"

#include "platform/gl_extensions.h"

#include <string>

bool MultisampleFramebuffer::create(int width, int height, int samples, int depthBits, std::string* error) {
    // Frees an earlier set first; the gen calls below would overwrite its names and leak the
    // objects.
    release();
    const GLExtensions& gl = glExtensions();
    if (!gl.hasMultisampleFramebuffers()) {
        *error = "the OpenGL driver has no multisampled framebuffer objects";
        return false;
    }
    // Drains errors left by earlier GL calls, which the check after the colour storage would
    // otherwise blame on this allocation.
    while (glGetError() != GL_NO_ERROR) {
    }
    gl.genRenderbuffers(1, &colour_);
    gl.bindRenderbuffer(GL_RENDERBUFFER, colour_);
    gl.renderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    // A colour buffer the driver cannot hold is refused here, at once: going on would allocate the
    // depth buffer (gigabytes, for seconds) before the framebuffer check says the same.
    if (glGetError() != GL_NO_ERROR) {
        *error = "the OpenGL driver cannot hold a " + std::to_string(width) + "x" + std::to_string(height) +
                 " frame with " + std::to_string(samples) + " samples";
        gl.bindRenderbuffer(GL_RENDERBUFFER, 0);
        release();
        return false;
    }
    gl.genRenderbuffers(1, &depth_);
    gl.bindRenderbuffer(GL_RENDERBUFFER, depth_);
    // Depth takes the same sample count as colour, because a framebuffer with mixed counts is not
    // complete. A depthBits of 16 gives 16-bit storage, 24 or 32 gives 24-bit.
    gl.renderbufferStorageMultisample(GL_RENDERBUFFER, samples,
                                      depthBits > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16, width, height);
    gl.bindRenderbuffer(GL_RENDERBUFFER, 0);
    gl.genFramebuffers(1, &framebuffer_);
    gl.bindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (gl.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        *error = "the OpenGL driver refuses a " + std::to_string(samples) + "-sample framebuffer";
        release();
        return false;
    }
    // Recorded only once the object is complete; resolve takes its rectangle from these.
    width_ = width;
    height_ = height;
    samples_ = samples;
    return true;
}

void MultisampleFramebuffer::release() {
    // With nothing held no GL function is called, so this also works before a context exists.
    if (colour_ == 0 && depth_ == 0 && framebuffer_ == 0) return;
    const GLExtensions& gl = glExtensions();
    gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    if (framebuffer_ != 0) gl.deleteFramebuffers(1, &framebuffer_);
    if (colour_ != 0) gl.deleteRenderbuffers(1, &colour_);
    if (depth_ != 0) gl.deleteRenderbuffers(1, &depth_);
    framebuffer_ = colour_ = depth_ = 0;
    samples_ = 0;
}

void MultisampleFramebuffer::resolve() {
    if (framebuffer_ == 0) return;
    const GLExtensions& gl = glExtensions();
    // A blit is clipped by the scissor box; the whole frame is resolved whatever the drawing left.
    const bool scissored = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    if (scissored) glDisable(GL_SCISSOR_TEST);
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Both rectangles have the same size, as GL demands when it resolves samples. Only colour is
    // copied; the depth of framebuffer 0 stays as it was.
    gl.blitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    if (scissored) glEnable(GL_SCISSOR_TEST);
}
