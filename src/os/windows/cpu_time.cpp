/*
 * Adds this process's own CPU time to a running total that grows as children are reaped.
 */
#include "os/cpu_time.h"

#include <windows.h>

#include <atomic>

#include "os/windows/child_cpu_time.h"

namespace {

std::atomic<std::uint64_t> waitedChildren{0};

std::uint64_t hundredNanoseconds(const FILETIME& time) {
    return (std::uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

}  // namespace

void addWaitedChildCpuTime(std::uint64_t hundredNs) { waitedChildren += hundredNs; }

double processTreeCpuSeconds() {
    FILETIME created{}, exited{}, kernel{}, user{};
    std::uint64_t total = waitedChildren.load();
    // If this query fails, the children's total is returned alone.
    if (GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user))
        total += hundredNanoseconds(kernel) + hundredNanoseconds(user);
    // Units of 100 ns: 25,000,000 become 2.5 seconds.
    return double(total) * 1e-7;
}
