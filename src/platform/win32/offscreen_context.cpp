#include "platform/offscreen_context.h"

// SDL's offscreen driver needs EGL, which Windows' OpenGL does not offer; a hidden window has WGL.
OffscreenContext systemOffscreenContext() { return OffscreenContext::HiddenWindow; }
