#pragma once
// The demo's only window and its OpenGL context (SDL underneath; no SDL type leaks out of here, so
// the shell can use it without knowing SDL). One API, two halves: a window on a display
// (gl_window_display.cpp) and an offscreen one without any display (gl_window_offscreen.cpp) for the
// offline renderer, the tests and the benchmarks.
#include <memory>
#include <string>
#include <vector>

#include "platform/foreign_window.h"
#include "platform/frame_pacer.h"
#include "platform/offscreen_context.h"

// The multisample counts to try, best first, for a requested count: 4 → 4, 2, 0; 2 → 2, 0; 0 → 0.
// 0 means a plain format without multisampling.
std::vector<int> multisampleAttempts(int samples);

// Tries tryCreate(count) for each count of multisampleAttempts(samples) until one succeeds.
// Returns the count that worked, or -1 when even the plain format failed.
int chooseMultisampleFormat(int samples, bool (*tryCreate)(int samples, void* context), void* context);

struct GLWindowState;  // SDL window and context, private to the platform layer

// What the demo asks of its window: the client size, full screen (a display mode change to exactly
// that size) or a resizable window, and the multisample count (0, 2 or 4).
struct WindowRequest {
    int width = 0;
    int height = 0;
    bool fullscreen = false;
    int samples = 0;
    // No window to see: the frames are drawn into framebuffer objects of the requested size with a
    // 16-bit depth buffer and read back from there, never from the context's own framebuffer. A later
    // offscreen request of another size keeps the context, and with it every GL object.
    bool offscreen = false;
    // Where an offscreen window's context comes from; the first offscreen request decides.
    OffscreenContext offscreenContext = systemOffscreenContext();
    // Draw in a window another program made (a screen saver's): its native handle, 0 for a window
    // of the demo's own. The frames fill it at its size, following its changes; width, height and
    // fullscreen are not used, and its pixel format is the window's own.
    NativeWindow foreignWindow = 0;
    // Let the display blank and the screen saver start while the window is up, as a screen saver's
    // own frames must; otherwise the demo keeps the screen awake.
    bool allowScreenSaver = false;
    // A screen saver's own window (Windows' /s): borderless and on top of everything, over every
    // display at once, the pointer hidden, filled at its own shape. width, height and fullscreen
    // are not used; no mode changes and no message box.
    bool coverAllDisplays = false;
};

// An offscreen window of width x height, with `samples` samples per pixel (0: none).
inline WindowRequest offscreenWindow(int width, int height, int samples = 0) {
    WindowRequest r;
    r.width = width;
    r.height = height;
    r.samples = samples;
    r.offscreen = true;
    return r;
}

class GLWindow {
public:
    GLWindow();
    ~GLWindow();
    GLWindow(const GLWindow&) = delete;
    GLWindow& operator=(const GLWindow&) = delete;

    // Opens the window as requested and makes its context current. On false, error() says what
    // failed.
    bool create(const WindowRequest& request);

    // Puts a new context in place of the current one, on the same window and pixel format, and makes
    // it current. Every GL object of the old one (textures, display lists) and its state go with it,
    // and so does what the driver keeps for the frames drawn so far (llvmpipe's, tens of MB, sized by
    // the largest frames). The window keeps what it shows until the next present(); an offscreen
    // window's frames are drawn into new framebuffer objects of the same size. On false, error() says
    // what failed and no context is current.
    bool renewContext();

    // Hands the drawing sent so far to the driver while the frame goes on (see DrawSubmission).
    void submitDrawing();

    // Shows the finished frame. Without vertical sync, a frame ready early waits for its refresh by
    // timer; a late one is shown at once.
    void present();

    // Makes the frame just drawn readable: an offscreen window with multisampling resolves its
    // samples into the framebuffer that reads see; otherwise nothing needs doing.
    void resolveFrame();

    // Gives the display its desktop mode back (full screen only); the window and context stay.
    void leaveFullscreen();

    // Sets the viewport for the next frame. The start-up full screen draws over its whole mode; a
    // window (resized, maximised or toggled to full screen) shows the demo's 4:3 picture as large as
    // it fits, centred, with the bars cleared to black and a scissor that keeps the frame's own clear
    // off them. Nothing for an offscreen window, whose frames are drawn to their own shape.
    void fitPicture();

    // Switches a window to a borderless full screen at the desktop's size, without a mode change, or
    // back. The start-up full screen, with its mode change, stays as it is for the whole run.
    void toggleDesktopFullscreen();

    // The size in pixels of what is drawn: the window's size in desktop units on most desktops, a
    // multiple of it on a scaled one.
    void drawableSize(int* width, int* height) const;

    // At most fps frames a second from the next frame on, waiting before the swap (with vertical
    // sync too); 0 takes the cap off, leaving the frames to the display's pace.
    void setFrameCap(int fps);

    // A window given by another program: its frames fill it at its own shape, rather than the
    // demo's 4:3 picture fitted into a window of the demo's own.
    bool drawsAtWindowShape() const { return foreign_ != nullptr || coversAllDisplays_; }
    // The window given by another program has gone (found by fitPicture()); nothing more can be
    // shown.
    bool windowGone() const { return foreignGone_; }

    bool vsyncEnabled() const { return vsync_; }
    int samples() const { return samples_; }
    double refreshHz() const { return pacer_.periodSeconds() > 0 ? 1.0 / pacer_.periodSeconds() : 0; }
    const std::string& error() const { return error_; }

private:
    bool createOnDisplay(const WindowRequest& request);
    bool createOffscreen(const WindowRequest& request);
    bool createInForeignWindow(const WindowRequest& request);

    std::unique_ptr<GLWindowState> state_;
    bool vsync_ = false;
    int samples_ = 0;
    FramePacer pacer_;
    bool capped_ = false;
    FramePacer capPacer_;
    std::unique_ptr<ForeignWindow> foreign_;
    bool foreignGone_ = false;
    // A given window's pixel format has fewer samples than asked for: the frames are drawn into a
    // multisampled framebuffer object of the window's size and copied into the window.
    bool foreignFramebuffer_ = false;
    bool fitForeignFramebuffer(int width, int height);
    bool coversAllDisplays_ = false;
    std::string error_;
};

extern GLWindow glWindow;

// Tells the viewer that frames are not synchronised to the display: a message box, or a line on
// stderr when no box can be shown.
void showVsyncWarning();
