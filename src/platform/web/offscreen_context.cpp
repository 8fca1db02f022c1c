#include "platform/offscreen_context.h"

// The page's canvas is the only place a context can come from.
OffscreenContext systemOffscreenContext() { return OffscreenContext::HiddenWindow; }
