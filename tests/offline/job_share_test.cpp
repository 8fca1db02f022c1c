#include "offline/job_share.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int64_t kGiB = 1ll << 30;

// One part to a core with one thread each, unless the memory cannot hold them: then fewer, each
// with the threads of the cores left to it, and one process where not even two fit.
TEST(JobShare, OnePartToACoreAsFarAsTheMemoryHolds) {
    struct Case {
        int cores;
        std::int64_t available;
        int width, height;
        int jobs, threads;
    };
    const Case cases[] = {
        {15, 32 * kGiB, 1280, 720, 15, 1}, {15, 0, 3840, 2160, 15, 1},  // the system does not say: no bound
        {2, 8 * kGiB, 1920, 1080, 2, 1},   {1, 8 * kGiB, 1280, 720, 1, 0},
        {15, 8 * kGiB, 3840, 2160, 4, 3},  {16, 2 * kGiB, 3840, 2160, 1, 0},
    };
    for (const Case& c : cases) {
        const JobShare share = defaultJobShare(c.cores, c.available, c.width, c.height);
        EXPECT_EQ(share.jobs, c.jobs) << c.cores << " cores, " << c.width << "x" << c.height;
        EXPECT_EQ(share.threads, c.threads) << c.cores << " cores, " << c.width << "x" << c.height;
        if (share.jobs > 1 && c.available > 0) {
            EXPECT_LE(share.jobs * partMemoryBytes(c.width, c.height, share.threads), c.available);
        }
    }
    EXPECT_EQ(threadsPerJob(15, 4), 3);
    EXPECT_EQ(threadsPerJob(2, 8), 1);
}

TEST(JobShare, MorePartsThanProcessesButNeverMoreThanFrames) {
    EXPECT_EQ(partsForJobs(15, 4881), 30);
    EXPECT_EQ(partsForJobs(4, 5), 5);
    EXPECT_EQ(partsForJobs(2, 1), 1);
}

}  // namespace
