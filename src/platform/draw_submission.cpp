#include "platform/draw_submission.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "os/cpu_count.h"    // Required for: usableCpuCount
#include "os/environment.h"  // Required for: environmentValue
#include "platform/gl_extensions.h"

namespace {
// Long enough for any piece; past it the drawing goes on unpaced rather than stopping.
constexpr GLuint64 kWaitLimitNs = 2000000000ull;
constexpr long kMaxThreads = 32;
}  // namespace

bool isLlvmpipeRenderer(const char* renderer) {
    return renderer != nullptr && std::strncmp(renderer, "llvmpipe", 8) == 0;
}

int llvmpipeThreads(const char* numThreadsVariable, int usableCpus) {
    if (numThreadsVariable != nullptr && *numThreadsVariable != '\0') {
        char* end = nullptr;
        const long threads = std::strtol(numThreadsVariable, &end, 10);
        if (*end == '\0' && threads >= 0) return threads < 1 ? 1 : int(threads > kMaxThreads ? kMaxThreads : threads);
    }
    return usableCpus < 1 ? 1 : (usableCpus > kMaxThreads ? kMaxThreads : usableCpus);
}

void DrawSubmission::begin() {
    // A flush of a window's multisampled framebuffer resolves its samples, a whole frame's work each
    // time: such a window gets its frame whole.
    GLint sampleBuffers = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    enabled_ = isLlvmpipeRenderer(reinterpret_cast<const char*>(glGetString(GL_RENDERER))) &&
               glExtensions().hasFences() && sampleBuffers == 0;
    runsPerPiece_ = llvmpipeThreads(environmentValue("LP_NUM_THREADS").c_str(), usableCpuCount());
    runsGathered_ = 0;
}

void DrawSubmission::end() {
    for (GLsync& fence : fences_) {
        if (fence != nullptr) glExtensions().deleteSync(fence);
        fence = nullptr;
    }
    next_ = 0;
    runsGathered_ = 0;
}

void DrawSubmission::submit() {
    if (!enabled_ || ++runsGathered_ < runsPerPiece_) return;
    runsGathered_ = 0;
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
