#include "os/heap_policy.h"

// The browser's heap is one WebAssembly memory that only grows: there is no trimming to tune or to
// ask for, and the page is told nothing about its residency.
void keepFreedHeapForReuse() {}

void returnFreedHeap() {}

long residentKilobytes() { return -1; }

long heapInUseKilobytes() { return -1; }

// Nothing to lend the driver: WebGL's memory is the browser's.
bool freedDriverMemoryKept() { return true; }
