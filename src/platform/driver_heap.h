#pragma once
// The GL driver's own memory that every frame frees: on llvmpipe, the binning of a whole frame (tens
// of MB at 1280x720), which, once handed back to the system, the next frame faults in again.

// For the current context, where the program's heap policy does not reach the driver's memory
// (os/heap_policy.h): leads the driver's heap to keep what a frame frees. Once per process; it
// changes no pixel.
void keepDriverHeapForReuse();
