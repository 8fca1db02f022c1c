/*
 * Copies rendered pixels to memory, either in one blocking call or a frame late. For the late
 * path, begin fixes the size and tries to make a pixel buffer; each push empties the single slot
 * through handOutWaiting before reading into it again, and flush collects the last frame. While
 * buffer_ is 0, direct_ serves as the slot.
 */
#include "platform/framebuffer.h"

#include "platform/gl_headers.h"

#include <algorithm>

#include "platform/gl_extensions.h"

void readFramebuffer(int width, int height, RowOrder order, std::vector<unsigned char>* pixels) {
    pixels->resize(size_t(width) * size_t(height) * 4);
    // The swap below counts on rows without padding: at an alignment of 8, a width of 3 would give
    // 16-byte rows instead of 12.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels->data());
    unsigned char* p = pixels->data();
    if (order == RowOrder::TopDown) {
        const size_t row = size_t(width) * 4;
        // Height 5 swaps rows 0 and 4, then 1 and 3; the middle row 2 stays put.
        for (int y = 0; y < height / 2; ++y)
            std::swap_ranges(p + size_t(y) * row, p + size_t(y + 1) * row, p + size_t(height - 1 - y) * row);
    }
    forceOpaque(p, pixels->size() / 4);
}

void forceOpaque(unsigned char* rgba, size_t pixelCount) {
    for (size_t i = 0; i < pixelCount; ++i) rgba[i * 4 + 3] = 255;
}

std::vector<unsigned char> readFramebufferTopDown(int width, int height) {
    std::vector<unsigned char> pixels;
    readFramebuffer(width, height, RowOrder::TopDown, &pixels);
    return pixels;
}

DelayedReadback::~DelayedReadback() { end(); }

void DelayedReadback::begin(int width, int height) {
    end();
    width_ = width;
    height_ = height;
    const GLExtensions& gl = glExtensions();
    if (!gl.hasPixelBuffers()) return;
    gl.genBuffers(1, &buffer_);
    gl.bindBuffer(GL_PIXEL_PACK_BUFFER, buffer_);
    gl.bufferData(GL_PIXEL_PACK_BUFFER, GLsizeiptr(width) * height * 4, nullptr, GL_STREAM_READ);
    gl.bindBuffer(GL_PIXEL_PACK_BUFFER, 0);
}

bool DelayedReadback::handOutWaiting(const Taker& take) {
    if (!waiting_) return true;
    waiting_ = false;
    const size_t pixels = size_t(width_) * size_t(height_);
    if (buffer_ == 0) {
        forceOpaque(direct_.data(), pixels);
        return take(direct_.data());
    }
    const GLExtensions& gl = glExtensions();
    gl.bindBuffer(GL_PIXEL_PACK_BUFFER, buffer_);
    // Mapped for writing too, since the alpha bytes are set in place.
    auto* mapped = static_cast<unsigned char*>(gl.mapBuffer(GL_PIXEL_PACK_BUFFER, GL_READ_WRITE));
    if (mapped != nullptr) forceOpaque(mapped, pixels);
    const bool taken = take(mapped);
    if (mapped != nullptr) gl.unmapBuffer(GL_PIXEL_PACK_BUFFER);
    gl.bindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    return taken;
}

bool DelayedReadback::push(const Taker& take) {
    const bool taken = handOutWaiting(take);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (buffer_ == 0) {
        direct_.resize(size_t(width_) * size_t(height_) * 4);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, direct_.data());
    } else {
        const GLExtensions& gl = glExtensions();
        gl.bindBuffer(GL_PIXEL_PACK_BUFFER, buffer_);
        // With a pack buffer bound the pointer is an offset into it, so null means its start.
        // Unbinding afterwards lets readFramebuffer write to memory again.
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl.bindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    }
    waiting_ = true;
    return taken;
}

bool DelayedReadback::flush(const Taker& take) { return handOutWaiting(take); }

void DelayedReadback::end() {
    if (buffer_ != 0) glExtensions().deleteBuffers(1, &buffer_);
    buffer_ = 0;
    // A frame still waiting is dropped here, so flush has to come first.
    waiting_ = false;
    direct_.clear();
}
