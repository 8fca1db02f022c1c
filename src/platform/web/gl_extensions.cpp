#include "platform/gl_extensions.h"

#include <gl4esinit.h>

// Through gl4es, which keeps the state of everything it is asked to draw: SDL's lookup would hand
// out WebGL's own functions and bypass it.
namespace {
template <typename Function>
void find(Function* f, const char* name, const char* extName) {
    *f = reinterpret_cast<Function>(gl4es_GetProcAddress(name));
    if (*f == nullptr) *f = reinterpret_cast<Function>(gl4es_GetProcAddress(extName));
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
    // Neither Mesa's flip-y, nor multisampled textures, pixel buffers or fences: WebGL has none of them,
    // and the canvas build uses none (its frames are drawn on the canvas itself).
    return e;
}
}  // namespace

const GLExtensions& glExtensions() {
    static const GLExtensions functions = lookUp();
    return functions;
}
