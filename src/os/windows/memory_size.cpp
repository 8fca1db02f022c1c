/*
 * Reports free physical memory in bytes, 0 on failure.
 */
#include "os/memory_size.h"

#include <windows.h>

std::int64_t availableMemoryBytes() {
    MEMORYSTATUSEX status;
    // The call fails unless this is set.
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) return 0;
    return std::int64_t(status.ullAvailPhys);
}
