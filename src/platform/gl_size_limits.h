#pragma once
// The largest frame the current GL driver will draw. A size beyond it is refused before anything
// is allocated for it or loaded: the driver would otherwise accept the request, spend seconds and
// gigabytes on it, and refuse only at the framebuffer.
#include <cstdint>
#include <string>

struct GLSizeLimits {
    int maxWidth = 0;
    int maxHeight = 0;
    int maxSamples = 0;  // of a multisampled framebuffer; 0 when it has none
};

// The limits of the context that is current: the viewport's largest dimensions and, for a
// multisampled frame, the largest renderbuffer and sample count.
GLSizeLimits currentSizeLimits(bool multisampled);

// Whether the driver could hold a multisampled frame of this size (colour and a depth buffer of
// depthBits), asked through proxy textures, which allocate nothing. True when it cannot be asked.
bool multisampleFrameFits(int width, int height, int samples, int depthBits);

// The largest frame of the same shape that multisampleFrameFits, within the limits.
void largestMultisampleFrame(int width, int height, int samples, int depthBits, int* largestWidth, int* largestHeight);

// Empty when a width x height frame with `samples` samples fits; otherwise the one-line reason,
// naming the largest size (and sample count) allowed.
std::string sizeBeyondLimits(int width, int height, int samples, const GLSizeLimits& limits);

// The address space the GL driver needs for a width x height frame with `samples` samples, as
// measured with Mesa's llvmpipe: about a gigabyte whatever the size (its compiler, its threads),
// then the frame's buffers.
std::uint64_t addressSpaceNeeded(int width, int height, int samples);

// Empty when `limit` (bytes; 0 for none) leaves the driver what it needs; otherwise the one-line
// reason, naming both.
std::string addressSpaceShortfall(std::uint64_t limit, int width, int height, int samples);
