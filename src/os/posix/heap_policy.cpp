#include "os/heap_policy.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

namespace {
// Above any one frame's binning at the largest sizes the demo renders, so the heap's top is never
// trimmed between frames.
constexpr int kTrimThreshold = 256 * 1024 * 1024;
}  // namespace

void keepFreedHeapForReuse() { mallopt(M_TRIM_THRESHOLD, kTrimThreshold); }

void returnFreedHeap() { malloc_trim(0); }

long residentKilobytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return -1;
    long size = 0, resident = -1;
    const bool read = std::fscanf(statm, "%ld %ld", &size, &resident) == 2;
    std::fclose(statm);
    if (!read || resident < 0) return -1;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long heapInUseKilobytes() {
    const struct mallinfo2 info = mallinfo2();
    return long((info.uordblks + info.hblkhd) / 1024);
}

bool freedDriverMemoryKept() { return true; }
