#include "os/heap_policy.h"

#include <malloc.h>

namespace {
// Above any one frame's binning at the largest sizes the demo renders, so the heap's top is never
// trimmed between frames.
constexpr int kTrimThreshold = 256 * 1024 * 1024;
}  // namespace

void keepFreedHeapForReuse() { mallopt(M_TRIM_THRESHOLD, kTrimThreshold); }

bool freedDriverMemoryKept() { return true; }
