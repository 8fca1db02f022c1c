#include <SDL.h>

#include <string>
#include <vector>

#include "platform/app_icon.h"
#include "platform/display_modes.h"
#include "platform/gl_window.h"
#include "platform/gl_window_state.h"
#include "platform/system_services.h"
#include "platform/virtual_screen.h"

// The window on a display: a real window (or full screen with a mode change) and its context, with
// multisampling and vertical sync when the driver gives them.

namespace {

struct Attempt {
    GLWindowState* state;
    int x;
    int y;
    int width;
    int height;
    Uint32 flags;
    std::string* error;
};

// The same picture as the installed icon, for the title bar and the task switcher.
void setWindowIcon(SDL_Window* window) {
    constexpr int kIconSize = 64;
    std::vector<unsigned char> pixels = drawAppIcon(kIconSize);
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kIconSize, kIconSize, 32, kIconSize * 4,
                                                           SDL_PIXELFORMAT_RGBA32);
    if (icon == nullptr) return;  // the window works without one
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

void setWindowAttributes(int samples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

bool tryWindow(int samples, void* context) {
    auto* a = static_cast<Attempt*>(context);
    setWindowAttributes(samples);
    SDL_Window* window = SDL_CreateWindow("Halcyone :: Mirelight", a->x, a->y, a->width, a->height, a->flags);
    if (window == nullptr) {
        *a->error = SDL_GetError();
        return false;
    }
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (gl == nullptr) {
        *a->error = SDL_GetError();
        SDL_DestroyWindow(window);
        return false;
    }
    setWindowIcon(window);
    a->state->window = window;
    a->state->context = gl;
    a->state->setContextAttributes = setWindowAttributes;
    a->state->formatSamples = samples;
    return true;
}

// The display mode for full screen: exactly width x height, at the desktop's refresh rate when the
// display has it. SDL's own "closest" mode may be larger, with the picture in a corner.
bool fullscreenMode(int width, int height, SDL_DisplayMode* mode, std::string* error) {
    std::vector<SDL_DisplayMode> sdlModes;
    std::vector<DisplayModeOffer> offers;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode m{};
        if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
        sdlModes.push_back(m);
        offers.push_back({m.w, m.h, m.refresh_rate});
    }
    SDL_DisplayMode desktop{};
    const int desktopHz = SDL_GetDesktopDisplayMode(0, &desktop) == 0 ? desktop.refresh_rate : 0;
    const int index = exactModeIndex(offers, width, height, desktopHz);
    if (index < 0) {
        *error = "the display has no " + std::to_string(width) + "x" + std::to_string(height) + " mode (it offers " +
                 offeredSizes(offers) + ")";
        return false;
    }
    *mode = sdlModes[size_t(index)];
    return true;
}

// Whether the display really shows the mode asked for: the switch happens when the window is shown,
// and SDL reports no failure there.
bool fullscreenModeInForce(SDL_Window* window, int width, int height, std::string* error) {
    SDL_DisplayMode now{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &now) != 0) {
        *error = std::string("cannot read the display mode: ") + SDL_GetError();
        return false;
    }
    if (now.w != width || now.h != height || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) == 0) {
        *error = "the display did not switch to " + std::to_string(width) + "x" + std::to_string(height) +
                 " (it shows " + std::to_string(now.w) + "x" + std::to_string(now.h) + ")";
        return false;
    }
    return true;
}

// Every display's bounds together, in desktop coordinates.
ScreenRect allDisplays() {
    std::vector<ScreenRect> displays;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayBounds(i, &r) == 0) displays.push_back({r.x, r.y, r.w, r.h});
    }
    return boundingRect(displays);
}

}  // namespace

bool GLWindow::createOnDisplay(const WindowRequest& request) {
    // A full-screen window keeps its place and its mode when the focus goes elsewhere: SDL would
    // otherwise iconify it and give the desktop its mode back while the music plays on.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Signals are the program's own business (os/interrupt), not a quit event nobody may read.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Read when the video system starts, which otherwise keeps the display awake while it runs.
    if (request.allowScreenSaver) SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    if (isUnaskedHeadlessDriver(SDL_GetCurrentVideoDriver())) {
        // No display answered and SDL fell back to drawing into nothing.
        error_ = unreachableDisplayReason();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // Centred on the first display, which a full-screen window then fills; a screen saver's over all.
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    int width = request.width;
    int height = request.height;
    if (request.coverAllDisplays) {
        const ScreenRect all = allDisplays();
        if (all.width <= 0 || all.height <= 0) {
            error_ = "the video system reports no display to cover";
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
        x = all.x;
        y = all.y;
        width = all.width;
        height = all.height;
    }
    // Created hidden: the VSYNC warning, when there is one, comes before the window shows. On a
    // scaled desktop the drawable has the display's own pixels, which fitPicture() fills, rather than
    // a smaller picture the compositor would stretch.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_DisplayMode mode{};
    if (request.coverAllDisplays) {
        flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR;
    } else if (request.fullscreen) {
        if (!fullscreenMode(width, height, &mode, &error_)) return false;
        flags |= SDL_WINDOW_FULLSCREEN;
    } else {
        flags |= SDL_WINDOW_RESIZABLE;
    }

    std::string lastError;
    Attempt attempt{state_.get(), x, y, width, height, flags, &lastError};
    samples_ = chooseMultisampleFormat(request.samples, tryWindow, &attempt);
    if (samples_ < 0) {
        samples_ = 0;
        error_ = "cannot create an OpenGL window: " + lastError;
        return false;
    }
    SDL_Window* window = state_->window;
    if (request.fullscreen) {
        if (SDL_SetWindowDisplayMode(window, &mode) != 0) {
            error_ = std::string("cannot change the display mode: ") + SDL_GetError();
            return false;
        }
        state_->fullscreen = true;
        SDL_ShowCursor(SDL_DISABLE);
    } else if (request.coverAllDisplays) {
        coversAllDisplays_ = true;
        SDL_ShowCursor(SDL_DISABLE);
    } else {
        SDL_ShowCursor(SDL_ENABLE);
    }

    SDL_GL_MakeCurrent(window, state_->context);
    vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    int refresh = mode.refresh_rate;
    SDL_DisplayMode current{};
    if (!request.fullscreen && SDL_GetCurrentDisplayMode(0, &current) == 0) refresh = current.refresh_rate;
    pacer_ = FramePacer(refresh);
    // Nobody may be there to answer a box in front of a screen saver: the timer paces its frames.
    if (!vsync_ && !request.coverAllDisplays) showVsyncWarning();

    if (!request.allowScreenSaver) SDL_DisableScreenSaver();
    SDL_ShowWindow(window);
    // Asked again once the window is mapped: a window manager may place a window that was created
    // hidden where it likes when it first maps it, and honours a move of a mapped one.
    if (!request.fullscreen) SDL_SetWindowPosition(window, x, y);
    SDL_RaiseWindow(window);
    if (request.fullscreen && !fullscreenModeInForce(window, width, height, &error_)) {
        leaveFullscreen();
        return false;
    }
    // The box may have taken the focus; the context stays current on this thread either way.
    SDL_GL_MakeCurrent(window, state_->context);
    return true;
}
