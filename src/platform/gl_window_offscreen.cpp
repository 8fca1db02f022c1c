#include "platform/gl_headers.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "os/environment.h"
#include "platform/gl_size_limits.h"
#include "platform/gl_window.h"
#include "platform/gl_window_state.h"

// The window without a display: SDL's offscreen driver over Mesa's EGL, a real compatibility context
// whose default framebuffer is width x height. Frames are bit-identical from run to run. With
// multisampling the frames are drawn into a multisampled framebuffer object and resolved into the
// default one before they are read: the driver offers no multisampled offscreen surface.

namespace {
// The side of the surface the context is made on, before the size asked for is known to fit.
constexpr int kFirstSide = 16;

SDL_Window* createHidden(int width, int height) {
    return SDL_CreateWindow("Halcyone offscreen", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
}
}  // namespace

bool GLWindow::createOffscreen(const WindowRequest& request) {
    GLWindowState& s = *state_;
    if (s.window != nullptr && s.offscreen) {
        if (request.width == s.width && request.height == s.height && request.samples == samples_) return true;
    } else {
        if (s.window != nullptr) {
            error_ = "a window is already open on a display";
            return false;
        }
        setEnvironmentValue("SDL_VIDEODRIVER", "offscreen");
        // The GL driver stays loaded until the process exits: unloading it (SDL_Quit) leaves leaks in
        // an unnamed module that LeakSanitizer cannot attribute.
        // Signals are the program's own business (os/interrupt), not a quit event nobody may read.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error_ = std::string("cannot start the offscreen video driver: ") + SDL_GetError();
            return false;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
        // The context starts on a small surface: the driver's limits are known only once it
        // exists, and a surface of the size asked for would be allocated before they could refuse it.
        s.window = createHidden(kFirstSide, kFirstSide);
        if (s.window == nullptr) {
            error_ = std::string("cannot create an offscreen window: ") + SDL_GetError();
            return false;
        }
        s.context = SDL_GL_CreateContext(s.window);
        if (s.context == nullptr) {
            error_ = std::string("cannot create an OpenGL context: ") + SDL_GetError();
            SDL_DestroyWindow(s.window);
            s.window = nullptr;
            return false;
        }
        SDL_GL_MakeCurrent(s.window, s.context);
        s.offscreen = true;
        s.width = s.height = kFirstSide;
        samples_ = 0;
    }
    const GLSizeLimits limits = currentSizeLimits(request.samples > 0);
    error_ = sizeBeyondLimits(request.width, request.height, request.samples, limits);
    if (!error_.empty()) return false;
    vsync_ = false;
    samples_ = 0;
    s.multisample.release();
    // The multisampled frame first, while the surface is still small: a driver that cannot hold
    // both refuses the frame at once rather than after allocating the surface.
    if (request.samples > 0) {
        GLint depthBits = 16;
        glGetIntegerv(GL_DEPTH_BITS, &depthBits);
        // Asked first without allocating anything: a frame the driver cannot hold would otherwise
        // cost gigabytes and a minute before the framebuffer check refused it.
        if (!multisampleFrameFits(request.width, request.height, request.samples, depthBits)) {
            int w = 0, h = 0;
            largestMultisampleFrame(request.width, request.height, request.samples, depthBits, &w, &h);
            error_ = "--size " + std::to_string(request.width) + "x" + std::to_string(request.height) + " with " +
                     std::to_string(request.samples) + " samples is more than this OpenGL driver allows: at most " +
                     std::to_string(w) + "x" + std::to_string(h) + " of this shape (or --fsaa 0)";
            return false;
        }
        std::string refused;
        if (!s.multisample.create(request.width, request.height, request.samples, depthBits, &refused)) {
            // Within the limits the driver states, yet more than it can hold: say what is sure.
            error_ = "--size " + std::to_string(request.width) + "x" + std::to_string(request.height) + " with " +
                     std::to_string(request.samples) + " samples is more than this OpenGL driver allows (" + refused +
                     "): its limits say at most " + std::to_string(limits.maxWidth) + "x" +
                     std::to_string(limits.maxHeight) + ", but only a smaller size or --fsaa 0 fits";
            return false;
        }
        samples_ = request.samples;
    }
    if (!resizeSurface(request.width, request.height)) return false;
    glViewport(0, 0, request.width, request.height);
    return true;
}

// The offscreen driver never resizes a window's surface, so a new size takes a new window; the
// context (and every GL object in it) moves over to it.
bool GLWindow::resizeSurface(int width, int height) {
    GLWindowState& s = *state_;
    if (width == s.width && height == s.height) return true;
    SDL_Window* resized = createHidden(width, height);
    if (resized == nullptr || SDL_GL_MakeCurrent(resized, s.context) != 0) {
        error_ = std::string("cannot resize the offscreen window: ") + SDL_GetError();
        if (resized != nullptr) SDL_DestroyWindow(resized);
        return false;
    }
    SDL_DestroyWindow(s.window);
    s.window = resized;
    s.width = width;
    s.height = height;
    return true;
}
