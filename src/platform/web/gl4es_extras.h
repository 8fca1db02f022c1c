#pragma once
// What gl4es's glext.h lacks of what the program names (it is never called in the browser: WebGL
// has no framebuffer parameters).
typedef void(GLAPIENTRY* PFNGLFRAMEBUFFERPARAMETERIPROC)(GLenum target, GLenum pname, GLint param);
