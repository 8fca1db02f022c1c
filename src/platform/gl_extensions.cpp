/*
 * Fills one table of driver functions by name and keeps it for the rest of the run. Each entry is
 * tried under its core name first, then under a second, mostly suffixed one, so older drivers that
 * offer only the extension still serve. Callers test a whole group through the has... methods, or
 * a single pointer for null, before calling through it.
 */
#include "platform/gl_extensions.h"

#include <SDL.h>

namespace {
// Function is deduced from the field passed in, so the untyped address is cast to that entry's own
// signature.
template <typename Function>
void find(Function* f, const char* name, const char* extName) {
    *f = reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
    if (*f == nullptr) *f = reinterpret_cast<Function>(SDL_GL_GetProcAddress(extName));
}

GLExtensions lookUp() {
    GLExtensions e;
    find(&e.genFramebuffers, "glGenFramebuffers", "glGenFramebuffersEXT");
    find(&e.deleteFramebuffers, "glDeleteFramebuffers", "glDeleteFramebuffersEXT");
    find(&e.bindFramebuffer, "glBindFramebuffer", "glBindFramebufferEXT");
    find(&e.framebufferRenderbuffer, "glFramebufferRenderbuffer", "glFramebufferRenderbufferEXT");
    find(&e.checkFramebufferStatus, "glCheckFramebufferStatus", "glCheckFramebufferStatusEXT");
    find(&e.genRenderbuffers, "glGenRenderbuffers", "glGenRenderbuffersEXT");
    find(&e.deleteRenderbuffers, "glDeleteRenderbuffers", "glDeleteRenderbuffersEXT");
    find(&e.bindRenderbuffer, "glBindRenderbuffer", "glBindRenderbufferEXT");
    find(&e.renderbufferStorageMultisample, "glRenderbufferStorageMultisample", "glRenderbufferStorageMultisampleEXT");
    find(&e.blitFramebuffer, "glBlitFramebuffer", "glBlitFramebufferEXT");
    find(&e.framebufferParameteri, "glFramebufferParameteri", "glFramebufferParameteriMESA");
    // There is no suffixed variant to fall back on, so both names are the same.
    find(&e.texImage2DMultisample, "glTexImage2DMultisample", "glTexImage2DMultisample");
    find(&e.genBuffers, "glGenBuffers", "glGenBuffersARB");
    find(&e.deleteBuffers, "glDeleteBuffers", "glDeleteBuffersARB");
    find(&e.bindBuffer, "glBindBuffer", "glBindBufferARB");
    find(&e.bufferData, "glBufferData", "glBufferDataARB");
    find(&e.mapBuffer, "glMapBuffer", "glMapBufferARB");
    find(&e.unmapBuffer, "glUnmapBuffer", "glUnmapBufferARB");
    // Fences came with ARB_sync under the same names.
    find(&e.fenceSync, "glFenceSync", "glFenceSync");
    find(&e.clientWaitSync, "glClientWaitSync", "glClientWaitSync");
    find(&e.deleteSync, "glDeleteSync", "glDeleteSync");
    return e;
}
}  // namespace

const GLExtensions& glExtensions() {
    // Initialised once, on the first call: entries found null then stay null, even if a context is
    // made current later.
    static const GLExtensions functions = lookUp();
    return functions;
}
