#pragma once
// How the process's allocator treats memory freed at the end of every frame.

// Keeps freed heap memory mapped for reuse instead of handing it back to the system. The GL driver
// frees its per-frame binning of the boxes (tens of MB) once each frame is drawn; returned, the next
// frame faults the same pages in again, zeroed by the kernel, at a cost of about a third of an
// offline render's time. The peak stays what the heaviest frame needs. Call once at start.
void keepFreedHeapForReuse();

// Whether keepFreedHeapForReuse() reaches the GL driver's memory: true where the driver allocates
// from this program's C library heap, false where its heap is beyond the program's reach.
bool freedDriverMemoryKept();
