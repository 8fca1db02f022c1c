#pragma once
// The one way into the GL headers, for every layer. Windows' GL/gl.h needs <windows.h> first, which
// only the win32 folder may include, and stops at OpenGL 1.1: the later constants and entry point
// types the program uses (framebuffer objects, multisampling, GL_BGRA, pixel buffers, fences) come
// from GL/glext.h, which Mesa's GL/gl.h pulls in by itself and mingw's does not.
// In the browser build the same names are gl4es's headers (desktop OpenGL over WebGL): its folder
// comes first on the include path, and its GL/gl.h gives every glX the name gl4es_glX.
#ifdef _WIN32
#include "platform/win32/windows_for_gl.h"
#endif

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#ifdef __EMSCRIPTEN__
#include "platform/web/gl4es_extras.h"
#endif
