#include "platform/gl_size_limits.h"

#include "platform/gl_headers.h"

#include <algorithm>

#include "platform/gl_extensions.h"

GLSizeLimits currentSizeLimits(bool multisampled) {
    GLint viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    GLSizeLimits limits;
    limits.maxWidth = viewport[0];
    limits.maxHeight = viewport[1];
    if (multisampled) {
        GLint renderbuffer = 0, samples = 0;
        glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
        glGetIntegerv(GL_MAX_SAMPLES, &samples);
        limits.maxWidth = std::min(limits.maxWidth, int(renderbuffer));
        limits.maxHeight = std::min(limits.maxHeight, int(renderbuffer));
        limits.maxSamples = samples;
    }
    glGetError();  // a query this driver does not know leaves its limit at 0, and no error behind
    return limits;
}

namespace {
bool proxyFits(const GLExtensions& gl, GLenum format, int width, int height, int samples) {
    gl.texImage2DMultisample(GL_PROXY_TEXTURE_2D_MULTISAMPLE, samples, format, width, height, GL_TRUE);
    GLint held = 0;
    glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D_MULTISAMPLE, 0, GL_TEXTURE_WIDTH, &held);
    return held != 0;
}
}  // namespace

bool multisampleFrameFits(int width, int height, int samples, int depthBits) {
    const GLExtensions& gl = glExtensions();
    if (gl.texImage2DMultisample == nullptr) return true;
    while (glGetError() != GL_NO_ERROR) {
    }
    const GLenum depth = depthBits > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16;
    const bool fits = proxyFits(gl, GL_RGBA8, width, height, samples) && proxyFits(gl, depth, width, height, samples);
    // A driver without multisampled textures says so with an error and no answer: it cannot be asked.
    if (glGetError() != GL_NO_ERROR) return true;
    return fits;
}

void largestMultisampleFrame(int width, int height, int samples, int depthBits, int* largestWidth, int* largestHeight) {
    // Bisection on the scale: the proxies answer at once, whatever the size.
    double low = 0.0, high = 1.0;
    for (int step = 0; step < 24; ++step) {
        const double middle = (low + high) / 2.0;
        const int w = std::max(1, int(width * middle)), h = std::max(1, int(height * middle));
        if (multisampleFrameFits(w, h, samples, depthBits))
            low = middle;
        else
            high = middle;
    }
    *largestWidth = int(width * low) & ~1;  // even, as a video needs
    *largestHeight = int(height * low) & ~1;
}

std::string sizeBeyondLimits(int width, int height, int samples, const GLSizeLimits& limits) {
    const std::string asked = std::to_string(width) + "x" + std::to_string(height);
    const std::string largest = std::to_string(limits.maxWidth) + "x" + std::to_string(limits.maxHeight);
    if (limits.maxWidth > 0 && limits.maxHeight > 0 && (width > limits.maxWidth || height > limits.maxHeight))
        return "--size " + asked + " is more than this OpenGL driver allows: at most " + largest;
    if (samples > 0 && limits.maxSamples > 0 && samples > limits.maxSamples)
        return "--fsaa " + std::to_string(samples) + " is more than this OpenGL driver allows: at most " +
               std::to_string(limits.maxSamples) + " samples";
    return std::string();
}

namespace {
// Below this llvmpipe failed at start-up or while drawing even the smallest frame, though not at
// every limit alike: the failures came and went between 250 and 650 MB.
constexpr std::uint64_t kDriverBaseBytes = std::uint64_t(1) << 30;
// Per pixel: the surface's colour and depth, twice over while it is read back, and 8 bytes per sample
// of the multisampled frame.
constexpr std::uint64_t kBytesPerPixel = 16;
constexpr std::uint64_t kBytesPerSample = 8;
constexpr std::uint64_t kMegabyte = 1024 * 1024;
}  // namespace

std::uint64_t addressSpaceNeeded(int width, int height, int samples) {
    const std::uint64_t pixels = std::uint64_t(std::max(width, 0)) * std::uint64_t(std::max(height, 0));
    return kDriverBaseBytes + pixels * (kBytesPerPixel + kBytesPerSample * std::uint64_t(std::max(samples, 0)));
}

std::string addressSpaceShortfall(std::uint64_t limit, int width, int height, int samples) {
    const std::uint64_t needed = addressSpaceNeeded(width, height, samples);
    if (limit == 0 || limit >= needed) return std::string();
    return "the address-space limit (ulimit -v) of " + std::to_string(limit / kMegabyte) +
           " MB is less than the OpenGL driver needs for a " + std::to_string(width) + "x" + std::to_string(height) +
           " frame with " + std::to_string(samples) + " samples (about " + std::to_string(needed / kMegabyte) + " MB)";
}
