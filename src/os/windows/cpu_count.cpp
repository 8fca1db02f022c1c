/*
 * Counts the processors this process may use, at least 1.
 */
#include "os/cpu_count.h"

#include <windows.h>

int usableCpuCount() {
    DWORD_PTR process = 0, system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
        int count = 0;
        // Each pass clears the lowest set bit: binary 1011 takes three.
        for (; process != 0; process &= process - 1) ++count;
        return count;
    }
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors > 0 ? int(info.dwNumberOfProcessors) : 1;
}
