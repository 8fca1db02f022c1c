#pragma once
// CPU time, for a render's report of what it cost.

// Seconds of CPU time used by this process and by the child programs it has waited for (ffmpeg,
// once finished).
double processTreeCpuSeconds();

// The processors this process may run on (its affinity: `taskset -c 0,1` gives 2), at least 1.
int usableCores();
