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
    // Sets SDL's attributes for a context of this window's pixel format, as the half that opened the
    // window set them: a context made again for the same window must match its format.
    void (*setContextAttributes)(int formatSamples) = nullptr;
    int formatSamples = 0;
};
