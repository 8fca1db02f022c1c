#pragma once
// The SDL objects behind GLWindow, shared by its display and offscreen halves and by nothing else.
#include <SDL.h>

#include "platform/draw_submission.h"
#include "platform/offscreen_framebuffer.h"

struct GLWindowState {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool fullscreen = false;
    bool offscreen = false;
    int width = 0;
    int height = 0;
    // Offscreen: what the frames are drawn into and read from.
    OffscreenFramebuffer framebuffer;
    DrawSubmission submission;
};
