#include "platform/gl_window.h"

#include <SDL.h>

#include <cstdio>

#include "platform/gl_window_state.h"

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
    error_.clear();
    return request.offscreen ? createOffscreen(request) : createOnDisplay(request);
}

void GLWindow::present() {
    if (state_->window == nullptr) return;
    // Nobody watches an offscreen window: its frames are read back, never paced. Without vertical
    // sync the timer stands in for the swap's wait, before the swap as the display's would be.
    if (!vsync_ && !state_->offscreen) pacer_.waitToPresent();
    SDL_GL_SwapWindow(state_->window);
}

void GLWindow::resolveFrame() { state_->multisample.resolve(); }

void GLWindow::leaveFullscreen() {
    if (state_->window == nullptr || !state_->fullscreen) return;
    SDL_SetWindowFullscreen(state_->window, 0);
    state_->fullscreen = false;
}
