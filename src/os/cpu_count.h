#pragma once
// How many processors this process may run on: those of its affinity mask (taskset, a container's
// or a batch system's limit), not all of the machine's.

// At least 1.
int usableCpuCount();
