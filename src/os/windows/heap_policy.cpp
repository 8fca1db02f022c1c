#include "os/heap_policy.h"

// Nothing to set on Windows. The memory in question is the GL driver's, and a Windows driver is a
// DLL that allocates through its own C runtime and heap, out of this program's reach; nor has the
// Windows heap a run-time counterpart to glibc's trim threshold: how much freed memory a heap
// keeps committed is fixed when the heap is created.
void keepFreedHeapForReuse() {}

// The C runtime's heap gives back what it can; the driver's is its own, as above.
void returnFreedHeap() {}

long residentKilobytes() { return -1; }

long heapInUseKilobytes() { return -1; }

// Nor under wine, where the driver is a Linux library allocating from glibc, whose trim threshold
// only a Linux program can set (platform/driver_heap.h has another way).
bool freedDriverMemoryKept() { return false; }
