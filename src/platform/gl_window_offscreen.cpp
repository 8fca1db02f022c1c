#include "platform/gl_headers.h"

#include <SDL.h>

#include <string>

#include "os/environment.h"
#include "platform/gl_window.h"
#include "platform/gl_window_state.h"

// The window without a display: a compatibility context, from SDL's offscreen driver or from a window
// never shown, whose own framebuffer is never drawn. Every frame goes into framebuffer objects of the
// requested size and formats (OffscreenFramebuffer), so the frames do not depend on the pixel format
// the driver hands the context, and they are bit-identical from run to run.

namespace {
// Opens the context as `kind` says on a hidden window of width x height, current on return.
bool openContext(OffscreenContext kind, int width, int height, GLWindowState* s, std::string* error) {
    if (kind == OffscreenContext::OffscreenDriver) setEnvironmentValue("SDL_VIDEODRIVER", "offscreen");
    // The GL driver stays loaded until the process exits: unloading it (SDL_Quit) leaves leaks in
    // an unnamed module that LeakSanitizer cannot attribute.
    // Signals are the program's own business (os/interrupt), not a quit event nobody may read.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *error = std::string(kind == OffscreenContext::OffscreenDriver ? "cannot start the offscreen video driver: "
                                                                       : "cannot start the video driver: ") +
                 SDL_GetError();
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    s->window = SDL_CreateWindow("Halcyone offscreen", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (s->window == nullptr) {
        *error = std::string("cannot create an offscreen window: ") + SDL_GetError();
        return false;
    }
    s->context = SDL_GL_CreateContext(s->window);
    if (s->context == nullptr) {
        *error = std::string("cannot create an OpenGL context: ") + SDL_GetError();
        SDL_DestroyWindow(s->window);
        s->window = nullptr;
        return false;
    }
    SDL_GL_MakeCurrent(s->window, s->context);
    s->offscreen = true;
    return true;
}
}  // namespace

bool GLWindow::createOffscreen(const WindowRequest& request) {
    GLWindowState& s = *state_;
    if (s.window != nullptr && !s.offscreen) {
        error_ = "a window is already open on a display";
        return false;
    }
    if (s.window != nullptr && request.width == s.width && request.height == s.height && request.samples == samples_)
        return true;
    // A new size needs new framebuffer objects only: the window's own framebuffer is never drawn,
    // and the context (with every GL object in it) stays.
    if (s.window == nullptr && !openContext(request.offscreenContext, request.width, request.height, &s, &error_))
        return false;
    vsync_ = false;
    samples_ = 0;
    s.width = s.height = 0;  // until the framebuffer stands, no request finds it ready
    if (!s.framebuffer.create(request.width, request.height, request.samples, &error_)) return false;
    s.width = request.width;
    s.height = request.height;
    samples_ = request.samples;
    glViewport(0, 0, request.width, request.height);
    return true;
}
