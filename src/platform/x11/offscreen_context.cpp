#include "platform/offscreen_context.h"

// Mesa's EGL gives the offscreen driver a real context without any X server.
OffscreenContext systemOffscreenContext() { return OffscreenContext::OffscreenDriver; }
