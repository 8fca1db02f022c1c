#pragma once
// CPU time, for a render's report of what it cost.

// Seconds of CPU time used by this process and by the child programs it has waited for (ffmpeg,
// once finished).
double processTreeCpuSeconds();
