#include "platform/driver_heap.h"

#include "platform/gl_headers.h"

#include "os/heap_policy.h"  // Required for: freedDriverMemoryKept
#include "platform/gl_extensions.h"

namespace {
// Just under 32 MiB, the largest block whose release raises a 64-bit glibc's thresholds, with room
// for what the driver adds to a buffer's storage.
constexpr GLsizeiptr kLentBytes = GLsizeiptr(31) << 20;
bool done = false;
}  // namespace

// Under wine the driver is a Linux library that allocates from glibc, whose trim threshold a Windows
// program cannot set (the Linux build does, os/heap_policy). glibc raises it by itself, though, to
// twice the largest mapped block it has freed: a buffer of just under 32 MiB, made and deleted here,
// has it keep 62 MiB freed at the top of its heap instead of 128 KiB. Measured under wine at
// 1280x720: the brk calls of 240 frames fell from 13,000 to 341, and the render's wall time by a
// fifth to a quarter. A driver with a heap of its own (Windows) merely lends the buffer for a moment.
void keepDriverHeapForReuse() {
    if (done || freedDriverMemoryKept()) return;
    done = true;
    const GLExtensions& gl = glExtensions();
    if (!gl.hasPixelBuffers()) return;
    GLuint buffer = 0;
    gl.genBuffers(1, &buffer);
    gl.bindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
    gl.bufferData(GL_PIXEL_PACK_BUFFER, kLentBytes, nullptr, GL_STREAM_READ);
    gl.bindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    gl.deleteBuffers(1, &buffer);
}
