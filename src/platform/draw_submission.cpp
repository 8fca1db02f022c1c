#include "platform/draw_submission.h"

#include <cstring>

#include "platform/gl_extensions.h"

namespace {
// Long enough for any piece; past it the drawing goes on unpaced rather than stopping.
constexpr GLuint64 kWaitLimitNs = 2000000000ull;
}  // namespace

bool isLlvmpipeRenderer(const char* renderer) {
    return renderer != nullptr && std::strncmp(renderer, "llvmpipe", 8) == 0;
}

void DrawSubmission::begin() {
    // A flush of a window's multisampled framebuffer resolves its samples, a whole frame's work each
    // time: such a window gets its frame whole.
    GLint sampleBuffers = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    enabled_ = isLlvmpipeRenderer(reinterpret_cast<const char*>(glGetString(GL_RENDERER))) &&
               glExtensions().hasFences() && sampleBuffers == 0;
}

void DrawSubmission::submit() {
    if (!enabled_) return;
    const GLExtensions& gl = glExtensions();
    GLsync& oldest = fences_[next_];
    if (oldest != nullptr) {
        gl.clientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, kWaitLimitNs);
        gl.deleteSync(oldest);
    }
    oldest = gl.fenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    next_ = (next_ + 1) % kPiecesWaiting;
}
