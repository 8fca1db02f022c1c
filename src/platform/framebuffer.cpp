#include "platform/framebuffer.h"

#include <GL/gl.h>

#include <algorithm>

void readFramebuffer(int width, int height, RowOrder order, std::vector<unsigned char>* pixels) {
    pixels->resize(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels->data());
    unsigned char* p = pixels->data();
    if (order == RowOrder::TopDown) {
        const size_t row = size_t(width) * 4;
        for (int y = 0; y < height / 2; ++y)
            std::swap_ranges(p + size_t(y) * row, p + size_t(y + 1) * row, p + size_t(height - 1 - y) * row);
    }
    for (size_t i = 3; i < pixels->size(); i += 4) p[i] = 255;
}

std::vector<unsigned char> readFramebufferTopDown(int width, int height) {
    std::vector<unsigned char> pixels;
    readFramebuffer(width, height, RowOrder::TopDown, &pixels);
    return pixels;
}
