#include "platform/gl_window.h"

#include "platform/gl_headers.h"

#include <SDL.h>

#include <cstdio>

#include "os/address_space.h"
#include "platform/driver_heap.h"
#include "platform/gl_size_limits.h"
#include "platform/gl_window_state.h"
#include "platform/picture_fit.h"

GLWindow glWindow;

std::vector<int> multisampleAttempts(int samples) {
    if (samples <= 0) return {0};
    std::vector<int> counts{samples};
    if (samples != 2) counts.push_back(2);
    counts.push_back(0);
    return counts;
}

int chooseMultisampleFormat(int samples, bool (*tryCreate)(int samples, void* context), void* context) {
    for (int count : multisampleAttempts(samples))
        if (tryCreate(count, context)) return count;
    return -1;
}

void showVsyncWarning() {
    // The box is modal and stands on its own: the demo window is not shown yet.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "VSYNC!", "Failed to enable VSYNC.", nullptr) != 0)
        std::fprintf(stderr, "halcyone: VSYNC! Failed to enable VSYNC.\n");
}

GLWindow::GLWindow() : state_(new GLWindowState) {}
GLWindow::~GLWindow() = default;

bool GLWindow::create(const WindowRequest& request) {
    // Checked before the driver is loaded: short of address space it crashes rather than fails.
    error_ = addressSpaceShortfall(addressSpaceLimit(), request.width, request.height, request.samples);
    if (!error_.empty()) return false;
    const bool created = request.offscreen            ? createOffscreen(request)
                         : request.foreignWindow != 0 ? createInForeignWindow(request)
                                                      : createOnDisplay(request);
    if (!created) return false;
    keepDriverHeapForReuse();
    state_->submission.begin();
    return true;
}

bool GLWindow::renewContext() {
    GLWindowState& s = *state_;
    if (s.context == nullptr || s.setContextAttributes == nullptr) {
        error_ = "this window keeps the one OpenGL context it has";
        return false;
    }
    // What lives in the old context goes with it; what the window draws into is made again below.
    s.submission.end();
    s.framebuffer.release();
    SDL_GL_MakeCurrent(s.window, nullptr);
    SDL_GL_DeleteContext(s.context);
    s.setContextAttributes(s.formatSamples);
    s.context = SDL_GL_CreateContext(s.window);
    if (s.context == nullptr) {
        error_ = std::string("cannot create an OpenGL context again: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(s.window, s.context);
    if (s.offscreen) {
        if (!s.framebuffer.create(s.width, s.height, samples_, &error_)) return false;
        glViewport(0, 0, s.width, s.height);
    } else {
        if (foreignFramebuffer_) fitForeignFramebuffer(s.width, s.height);
        // The swap interval is the context's: without it the timer paces the frames, as at start.
        vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    }
    s.submission.begin();
    return true;
}

void GLWindow::submitDrawing() { state_->submission.submit(); }

void GLWindow::present() {
    if (state_->window == nullptr) return;
    // Nobody watches an offscreen window: its frames are read back, never paced. Without vertical
    // sync the timer stands in for the swap's wait, before the swap as the display's would be.
    if (foreignFramebuffer_) state_->framebuffer.copyToWindow();
    if (capped_)
        capPacer_.waitToPresent();
    else if (!vsync_ && !state_->offscreen)
        pacer_.waitToPresent();
    SDL_GL_SwapWindow(state_->window);
}

void GLWindow::setFrameCap(int fps) {
    capped_ = fps > 0 && !state_->offscreen;
    if (!capped_) return;
    // Without vertical sync the refresh pacing stays the lower bound of a frame's time.
    const double hz = !vsync_ && refreshHz() > 0 && refreshHz() < fps ? refreshHz() : double(fps);
    capPacer_ = FramePacer(hz);
}

void GLWindow::resolveFrame() { state_->framebuffer.resolve(); }

void GLWindow::leaveFullscreen() {
    if (state_->window == nullptr || !state_->fullscreen) return;
    SDL_SetWindowFullscreen(state_->window, 0);
    state_->fullscreen = false;
}

void GLWindow::drawableSize(int* width, int* height) const {
    *width = *height = 0;
    if (foreign_ != nullptr) {
        *width = state_->width;
        *height = state_->height;
        return;
    }
    if (state_->window != nullptr) SDL_GL_GetDrawableSize(state_->window, width, height);
}

void GLWindow::fitPicture() {
    GLWindowState& s = *state_;
    if (s.window == nullptr || s.offscreen) return;
    int width = 0, height = 0;
    if (foreign_ != nullptr) {
        // Asked each frame: nothing tells SDL when another program's window changes size.
        if (!foreign_->clientSize(&width, &height)) {
            foreignGone_ = true;
            return;
        }
        if (foreignFramebuffer_ && (width != s.width || height != s.height)) fitForeignFramebuffer(width, height);
        s.width = width;
        s.height = height;
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, width, height);
        return;
    }
    SDL_GL_GetDrawableSize(s.window, &width, &height);
    const PictureRect picture =
        s.fullscreen || coversAllDisplays_ ? PictureRect{0, 0, width, height} : ::fitPicture(width, height, 4, 3);
    if (picture.width == width && picture.height == height) {
        glDisable(GL_SCISSOR_TEST);
    } else {
        // The bars are black whatever the scene clears to; the back buffer holds no earlier frame.
        GLfloat sceneClear[4];
        glGetFloatv(GL_COLOR_CLEAR_VALUE, sceneClear);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, width, height);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(sceneClear[0], sceneClear[1], sceneClear[2], sceneClear[3]);
        glScissor(picture.x, picture.y, picture.width, picture.height);
        glEnable(GL_SCISSOR_TEST);
    }
    glViewport(picture.x, picture.y, picture.width, picture.height);
}

void GLWindow::toggleDesktopFullscreen() {
    GLWindowState& s = *state_;
    if (s.window == nullptr || s.offscreen || s.fullscreen || foreign_ != nullptr || coversAllDisplays_) return;
    const bool desktop =
        (SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(s.window, desktop ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        std::fprintf(stderr, "halcyone: cannot switch %s full screen: %s\n", desktop ? "out of" : "to", SDL_GetError());
        return;
    }
    SDL_ShowCursor(desktop ? SDL_ENABLE : SDL_DISABLE);
}
