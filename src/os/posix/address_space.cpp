/*
 * Reads the soft limit on this process's address space; 0 means unlimited or unreadable.
 */
#include "os/address_space.h"

#include <sys/resource.h>

std::uint64_t addressSpaceLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 0;
    return static_cast<std::uint64_t>(limit.rlim_cur);
}
