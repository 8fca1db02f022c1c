#include "platform/gl_headers.h"

#include <SDL.h>
#include <gl4esinit.h>

#include <cstdlib>
#include <string>

#include "platform/gl_window.h"
#include "platform/gl_window_state.h"

// The window in a browser: the page's canvas, with a WebGL context that gl4es turns into desktop
// OpenGL's fixed pipeline. The demo's window follows the canvas's size on the page (SDL resizes its
// drawing buffer to the canvas's CSS size) and fitPicture() puts the 4:3 picture in it between bars.
// An "offscreen" window (the still frame) is the canvas at exactly the requested size; its frames
// are drawn into a framebuffer object with 8-bit colour and 16-bit depth, as the desktop's are, and
// copied onto the canvas (platform/web/offscreen_framebuffer.cpp).

namespace {
// gl4es's settings, read once when it starts (see cmake/web/README.txt for why each is set).
void startGl4es() {
    static bool started = false;
    if (started) return;
    started = true;
    setenv("LIBGL_NOBANNER", "1", 1);
    initialize_gl4es();
}

bool openCanvas(GLWindowState* s, int width, int height, int samples, bool followPage, std::string* error) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *error = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    // WebGL's antialias attribute: the browser picks the sample count.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    const Uint32 flags = SDL_WINDOW_OPENGL | (followPage ? SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI : 0);
    s->window = SDL_CreateWindow("Halcyone :: Mirelight", 0, 0, width, height, flags);
    if (s->window == nullptr) {
        *error = std::string("cannot use the page's canvas: ") + SDL_GetError();
        return false;
    }
    s->context = SDL_GL_CreateContext(s->window);
    if (s->context == nullptr) {
        *error = "this browser gives the page no WebGL";
        SDL_DestroyWindow(s->window);
        s->window = nullptr;
        return false;
    }
    SDL_GL_MakeCurrent(s->window, s->context);
    startGl4es();
    return true;
}
}  // namespace

bool GLWindow::createOnDisplay(const WindowRequest& request) {
    if (!openCanvas(state_.get(), request.width, request.height, request.samples, true, &error_)) return false;
    samples_ = request.samples;
    // The browser shows a frame at each display refresh, when the frame callback returns.
    vsync_ = true;
    return true;
}

bool GLWindow::createOffscreen(const WindowRequest& request) {
    GLWindowState& s = *state_;
    if (s.window == nullptr) {
        if (!openCanvas(&s, request.width, request.height, request.samples, false, &error_)) return false;
    } else {
        SDL_SetWindowSize(s.window, request.width, request.height);
    }
    s.offscreen = true;
    s.width = request.width;
    s.height = request.height;
    samples_ = request.samples;
    vsync_ = false;
    glViewport(0, 0, request.width, request.height);
    // Drawn with a 16-bit depth buffer, as the desktop's offscreen frames are, and copied onto the
    // canvas when resolved (platform/web/offscreen_framebuffer.cpp).
    return s.framebuffer.create(request.width, request.height, request.samples, &error_);
}
