#include "platform/gl_headers.h"

#include <SDL.h>

#include <string>

#include "platform/foreign_window.h"
#include "platform/gl_window.h"
#include "platform/gl_window_state.h"

// A window another program made (a screen saver's): SDL wraps it and gives it a context of the
// window's own pixel format. SDL selects no events on such a window, so its size and its end are
// watched through ForeignWindow.

namespace {
// The defaults: a context for the window's own visual (a compatibility profile asked for by name
// would choose a pixel format of its own, which the window may not have).
void setForeignAttributes(int) { SDL_GL_ResetAttributes(); }
}  // namespace

bool GLWindow::createInForeignWindow(const WindowRequest& request) {
    std::unique_ptr<ForeignWindow> foreign(new ForeignWindow);
    std::string reason;
    // Looked at before SDL is given it: SDL has no way to report a window that does not exist.
    if (!foreign->attach(request.foreignWindow, &reason)) {
        error_ = reason;
        return false;
    }
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, foreignWindowVideoDriver());
    SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, "1");
    // Read when the video system starts: otherwise SDL keeps the display awake for as long as it runs.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, request.allowScreenSaver ? "1" : "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    setForeignAttributes(0);
    const auto handle = static_cast<std::uintptr_t>(request.foreignWindow);
    SDL_Window* window = SDL_CreateWindowFrom(reinterpret_cast<const void*>(handle));
    if (window == nullptr) {
        error_ = std::string("cannot draw in the window: ") + SDL_GetError();
        return false;
    }
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (gl == nullptr) {
        error_ = std::string("cannot create an OpenGL context for the window: ") + SDL_GetError();
        return false;
    }
    foreign->absorbDrawingErrors();
    state_->window = window;
    state_->context = gl;
    state_->setContextAttributes = setForeignAttributes;
    SDL_GL_MakeCurrent(window, gl);
    if (!foreign->clientSize(&state_->width, &state_->height)) {
        error_ = "the window to draw in has gone";
        return false;
    }
    foreign_ = std::move(foreign);

    GLint sampleBuffers = 0, samples = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    glGetIntegerv(GL_SAMPLES, &samples);
    samples_ = sampleBuffers > 0 ? int(samples) : 0;
    // The window's pixel format is its maker's choice (XScreenSaver picks one for its GL hacks);
    // more samples than it has come from a framebuffer object of the window's size.
    for (int count : multisampleAttempts(request.samples)) {
        if (count <= samples_) break;
        std::string refused;
        if (state_->framebuffer.create(state_->width, state_->height, count, &refused)) {
            samples_ = count;
            foreignFramebuffer_ = true;
            break;
        }
    }
    // No box: nobody may be there to answer it. The timer paces the frames instead.
    vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    SDL_DisplayMode current{};
    pacer_ = FramePacer(SDL_GetCurrentDisplayMode(0, &current) == 0 ? current.refresh_rate : 0);
    if (!request.allowScreenSaver) SDL_DisableScreenSaver();
    return true;
}

bool GLWindow::fitForeignFramebuffer(int width, int height) {
    std::string refused;
    if (width > 0 && height > 0 && state_->framebuffer.create(width, height, samples_, &refused)) return true;
    // Drawn into the window itself from now on, without the extra samples, rather than not at all.
    state_->framebuffer.release();
    foreignFramebuffer_ = false;
    GLint sampleBuffers = 0, samples = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    glGetIntegerv(GL_SAMPLES, &samples);
    samples_ = sampleBuffers > 0 ? int(samples) : 0;
    return false;
}
