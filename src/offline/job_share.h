#pragma once
// How a render on one machine is shared out: how many parts run side by side, the threads each
// part takes for its drawing and its encoding, and how many parts the render is cut into.
#include <cstdint>

struct JobShare {
    int jobs = 1;     // parts running side by side; 1: a single process
    int threads = 0;  // each part's threads (--threads); 0: the GL driver's and the encoder's own
};

// The memory one part takes at its peak, the program's framebuffers and the encoder's frames in
// flight together (measured at 1920x1080 and 3840x2160: 0.47 and 1.24 GB with one thread each;
// the encoder keeps about 9.5 bytes a pixel more for every further thread).
std::int64_t partMemoryBytes(int width, int height, int threads);

// The threads each of `jobs` parts side by side on `cores` may take: its share of them.
int threadsPerJob(int cores, int jobs);

// One part to a core, each with one thread: side by side they keep every core busy with less
// waking and waiting than a few parts of many threads (bench/render_jobs_bench.sh). Fewer, with
// more threads each, where the memory available (0 when the system does not say) would not hold
// them all; a single process on a single core, or where not even two parts fit.
JobShare defaultJobShare(int cores, std::int64_t availableBytes, int width, int height);

// Parts of equal frame counts cost unequally (the strands grown full against the empty start), so
// the render is cut into more parts than run at once: a process whose part ends early takes the
// next, and the last ones to finish are short.
int partsForJobs(int jobs, std::int64_t frames);
