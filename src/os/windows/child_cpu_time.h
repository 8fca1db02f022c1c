#pragma once
// Windows keeps no running total of the CPU time of a process's children as the C library's
// getrusage(RUSAGE_CHILDREN) does elsewhere: ChildProcess adds the time of each child it has waited
// for here, and processTreeCpuSeconds() reads the sum.
#include <cstdint>

// Adds a child's user and kernel time, in the system's units of 100 ns.
void addWaitedChildCpuTime(std::uint64_t hundredNanoseconds);
