#pragma once
// The most address space this process may map (ulimit -v). The GL driver maps far more than it
// touches (its compiler, a thread stack per core, the frame's buffers) and crashes when a mapping
// fails, so a limit below what it needs is refused with one line before the driver starts.
#include <cstdint>

// The limit in bytes; 0 when there is none.
std::uint64_t addressSpaceLimit();
