#pragma once
// How the process's allocator treats memory freed at the end of every frame.

// Keeps freed heap memory mapped for reuse instead of handing it back to the system. The GL driver
// frees its per-frame binning of the boxes (tens of MB) once each frame is drawn; returned, the next
// frame faults the same pages in again, zeroed by the kernel, at a cost of about a third of an
// offline render's time. The peak stays what the heaviest frame needs. Call once at start.
void keepFreedHeapForReuse();

// Hands the freed heap back to the system now: between two runs of endless play, once the first
// run's objects are freed, so that the next run starts from what the process needs, not from the
// high-water mark of the run before.
void returnFreedHeap();

// The process's resident memory in kB, or -1 where the system does not tell.
long residentKilobytes();
// The heap memory allocated and not yet freed, in kB (the program's and its libraries', the GL
// driver's included), or -1 where the system does not tell.
long heapInUseKilobytes();

// Whether keepFreedHeapForReuse() reaches the GL driver's memory: true where the driver allocates
// from this program's C library heap, false where its heap is beyond the program's reach.
bool freedDriverMemoryKept();
