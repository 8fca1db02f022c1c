#include "offline/job_share.h"

#include <algorithm>

namespace {

constexpr std::int64_t kPartBaseBytes = 200ll << 20;
constexpr std::int64_t kPartBytesPerPixel = 140;
constexpr std::int64_t kEncoderBytesPerPixelPerThread = 10;
// What the parts may take of the memory available: the rest is left to the system and the join.
constexpr double kMemoryShare = 0.8;
// Two parts for every process: measured on 15 cores, 30 parts finished sooner than 15, and no
// later than 45 or 60, which pay more start-ups and fast-forwards.
constexpr int kPartsPerJob = 2;

}  // namespace

std::int64_t partMemoryBytes(int width, int height, int threads) {
    const std::int64_t pixels = std::int64_t(width) * height;
    return kPartBaseBytes + pixels * (kPartBytesPerPixel + kEncoderBytesPerPixelPerThread * (std::max(threads, 1) - 1));
}

int threadsPerJob(int cores, int jobs) { return std::max(1, cores / std::max(jobs, 1)); }

JobShare defaultJobShare(int cores, std::int64_t availableBytes, int width, int height) {
    const double budget = double(availableBytes) * kMemoryShare;
    for (int jobs = cores; jobs >= 2; --jobs) {
        const int threads = threadsPerJob(cores, jobs);
        if (availableBytes <= 0 || double(jobs) * double(partMemoryBytes(width, height, threads)) <= budget)
            return {jobs, threads};
    }
    return {};
}

int partsForJobs(int jobs, std::int64_t frames) {
    return int(std::max<std::int64_t>(1, std::min<std::int64_t>(std::int64_t(jobs) * kPartsPerJob, frames)));
}
