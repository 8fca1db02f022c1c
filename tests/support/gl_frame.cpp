/*
 * Prepares the shared offscreen GL window with a known state and copies its framebuffer into
 * memory for tests to inspect. Drawing goes between openTestGL and GlFrame::grab; at and count
 * then work on the copy, so later drawing does not affect them.
 */
#include "support/gl_frame.h"

#include <GL/gl.h>

#include "platform/framebuffer.h"
#include "platform/gl_window.h"

bool openTestGL(int width, int height, std::string* error) {
    if (!glWindow.create(offscreenWindow(width, height))) {
        *error = glWindow.error();
        return false;
    }
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    return true;
}

GlFrame GlFrame::grab(int width, int height) {
    GlFrame f;
    f.width_ = width;
    f.height_ = height;
    f.rgba_ = readFramebufferTopDown(width, height);
    return f;
}

Rgb GlFrame::at(int x, int y) const {
    // Four bytes per pixel, alpha skipped: in a frame 4 wide, at(1, 2) starts at byte (2 * 4 + 1)
    // * 4 = 36. Nothing checks the range, so x and y must lie inside the frame.
    const size_t i = (size_t(y) * size_t(width_) + size_t(x)) * 4;
    return {rgba_[i], rgba_[i + 1], rgba_[i + 2]};
}

int GlFrame::count(const std::function<bool(const Rgb&)>& test) const {
    int n = 0;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (test(at(x, y))) ++n;
    return n;
}
