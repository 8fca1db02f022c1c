#include "platform/gl_headers.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "os/environment.h"
#include "platform/gl_window.h"
#include "platform/gl_window_state.h"

// The window without a display: SDL's offscreen driver over Mesa's EGL, a real compatibility context
// whose default framebuffer is width x height. Frames are bit-identical from run to run. With
// multisampling the frames are drawn into a multisampled framebuffer object and resolved into the
// default one before they are read: the driver offers no multisampled offscreen surface.

namespace {
SDL_Window* createHidden(int width, int height) {
    return SDL_CreateWindow("Halcyone offscreen", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
}
}  // namespace

bool GLWindow::createOffscreen(const WindowRequest& request) {
    GLWindowState& s = *state_;
    if (s.window != nullptr && s.offscreen) {
        if (request.width == s.width && request.height == s.height && request.samples == samples_) return true;
        // The offscreen driver never resizes a window's surface, so a new size takes a new window;
        // the context (and every GL object in it) moves over to it.
        SDL_Window* resized = createHidden(request.width, request.height);
        if (resized == nullptr || SDL_GL_MakeCurrent(resized, s.context) != 0) {
            error_ = std::string("cannot resize the offscreen window: ") + SDL_GetError();
            if (resized != nullptr) SDL_DestroyWindow(resized);
            return false;
        }
        SDL_DestroyWindow(s.window);
        s.window = resized;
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
        s.window = createHidden(request.width, request.height);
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
    }
    s.width = request.width;
    s.height = request.height;
    vsync_ = false;
    samples_ = 0;
    s.multisample.release();
    if (request.samples > 0) {
        GLint depthBits = 16;
        glGetIntegerv(GL_DEPTH_BITS, &depthBits);
        if (!s.multisample.create(request.width, request.height, request.samples, depthBits, &error_)) return false;
        samples_ = request.samples;
    }
    glViewport(0, 0, request.width, request.height);
    return true;
}
