#include "platform/gl_headers.h"

#include <SDL.h>

#include <string>

#include "os/environment.h"
#include "platform/gl_size_limits.h"
#include "platform/gl_window.h"
#include "platform/gl_window_state.h"

// The window without a display: a compatibility context, from SDL's offscreen driver or from a window
// never shown, whose own framebuffer is never drawn. Every frame goes into framebuffer objects of the
// requested size and formats (OffscreenFramebuffer), so the frames do not depend on the pixel format
// the driver hands the context, and they are bit-identical from run to run.

namespace {
// The side of the hidden window the context is made on. Its own framebuffer is never drawn, and a
// small one costs nothing before the driver's limits are known.
constexpr int kContextWindowSide = 16;

void setOffscreenAttributes(int) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// Opens the context as `kind` says on a small hidden window, current on return.
bool openContext(OffscreenContext kind, GLWindowState* s, std::string* error) {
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
    setOffscreenAttributes(0);
    s->window = SDL_CreateWindow("Halcyone offscreen", 0, 0, kContextWindowSide, kContextWindowSide,
                                 SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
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
    s->setContextAttributes = setOffscreenAttributes;
    s->offscreen = true;
    return true;
}

// The depth of every offscreen framebuffer object.
constexpr int kDepthBits = 16;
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
    if (s.window == nullptr && !openContext(request.offscreenContext, &s, &error_)) return false;
    vsync_ = false;
    samples_ = 0;
    s.width = s.height = 0;  // until the framebuffer stands, no request finds it ready
    // The driver's limits, asked before anything of the requested size is allocated: a frame it
    // cannot hold would otherwise cost gigabytes and a minute before the framebuffer check refused it.
    const GLSizeLimits limits = currentSizeLimits(request.samples > 0);
    error_ = sizeBeyondLimits(request.width, request.height, request.samples, limits);
    if (!error_.empty()) return false;
    if (request.samples > 0 && !multisampleFrameFits(request.width, request.height, request.samples, kDepthBits)) {
        int w = 0, h = 0;
        largestMultisampleFrame(request.width, request.height, request.samples, kDepthBits, &w, &h);
        error_ = "--size " + std::to_string(request.width) + "x" + std::to_string(request.height) + " with " +
                 std::to_string(request.samples) + " samples is more than this OpenGL driver allows: at most " +
                 std::to_string(w) + "x" + std::to_string(h) + " of this shape (or --fsaa 0)";
        return false;
    }
    std::string refused;
    if (!s.framebuffer.create(request.width, request.height, request.samples, &refused)) {
        // Within the limits the driver states, yet more than it can hold: say what is sure.
        error_ = "--size " + std::to_string(request.width) + "x" + std::to_string(request.height) +
                 (request.samples > 0 ? " with " + std::to_string(request.samples) + " samples" : std::string()) +
                 " is more than this OpenGL driver allows (" + refused + "): its limits say at most " +
                 std::to_string(limits.maxWidth) + "x" + std::to_string(limits.maxHeight) +
                 ", but only a smaller size" + (request.samples > 0 ? " or --fsaa 0" : "") + " fits";
        return false;
    }
    s.width = request.width;
    s.height = request.height;
    samples_ = request.samples;
    glViewport(0, 0, request.width, request.height);
    return true;
}
