#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include "os/cpu_count.h"

// The processors counted are those the process may run on (taskset's), not the machine's.
TEST(CpuCount, FollowsTheAffinityMask) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(usableCpuCount(), CPU_COUNT(&all));
    EXPECT_LE(usableCpuCount(), sysconf(_SC_NPROCESSORS_ONLN));

    int first = 0;
    while (!CPU_ISSET(first, &all)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(usableCpuCount(), 1);
    sched_setaffinity(0, sizeof all, &all);
}
