#include "os/memory_size.h"

#include <cstdio>

std::int64_t availableMemoryBytes() {
    // Linux's own estimate, which counts the page cache it would drop; elsewhere there is no file.
    std::FILE* file = std::fopen("/proc/meminfo", "r");
    if (file == nullptr) return 0;
    char line[256];
    long long kib = 0;
    while (std::fgets(line, sizeof line, file) != nullptr)
        if (std::sscanf(line, "MemAvailable: %lld kB", &kib) == 1) break;
    std::fclose(file);
    return kib > 0 ? std::int64_t(kib) * 1024 : 0;
}
