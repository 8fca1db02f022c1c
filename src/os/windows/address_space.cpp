#include "os/address_space.h"

// Windows sets no limit of this kind on a process's address space: what a job object may cap is
// committed memory, which a failed allocation reports in the ordinary way.
std::uint64_t addressSpaceLimit() { return 0; }
