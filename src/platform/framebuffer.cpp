#include "platform/framebuffer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>

#include "platform/gl_extensions.h"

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
    gl.genBuffers(2, buffers_);
    for (unsigned buffer : buffers_) {
        gl.bindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
        gl.bufferData(GL_PIXEL_PACK_BUFFER, GLsizeiptr(width) * height * 4, nullptr, GL_STREAM_READ);
    }
    gl.bindBuffer(GL_PIXEL_PACK_BUFFER, 0);
}

bool DelayedReadback::takeWaiting(std::vector<unsigned char>* out) {
    if (!waiting_) return false;
    waiting_ = false;
    const size_t bytes = size_t(width_) * size_t(height_) * 4;
    if (buffers_[0] == 0) {
        out->swap(direct_);
        return true;
    }
    const GLExtensions& gl = glExtensions();
    gl.bindBuffer(GL_PIXEL_PACK_BUFFER, buffers_[1 - next_]);
    const void* mapped = gl.mapBuffer(GL_PIXEL_PACK_BUFFER, GL_READ_ONLY);
    out->resize(bytes);
    if (mapped != nullptr) std::memcpy(out->data(), mapped, bytes);
    gl.unmapBuffer(GL_PIXEL_PACK_BUFFER);
    gl.bindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    return true;
}

bool DelayedReadback::push(std::vector<unsigned char>* earlier) {
    const bool handed = takeWaiting(earlier);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (buffers_[0] == 0) {
        direct_.resize(size_t(width_) * size_t(height_) * 4);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, direct_.data());
    } else {
        const GLExtensions& gl = glExtensions();
        gl.bindBuffer(GL_PIXEL_PACK_BUFFER, buffers_[next_]);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl.bindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        next_ = 1 - next_;
    }
    waiting_ = true;
    return handed;
}

bool DelayedReadback::flush(std::vector<unsigned char>* last) { return takeWaiting(last); }

void DelayedReadback::end() {
    if (buffers_[0] != 0) glExtensions().deleteBuffers(2, buffers_);
    buffers_[0] = buffers_[1] = 0;
    waiting_ = false;
    next_ = 0;
    direct_.clear();
}
