#include "os/boot_ticks.h"

#include <gtest/gtest.h>

#include <cstdio>

TEST(BootTicks, MillisecondsSinceBoot) {
    double uptime = 0;
    FILE* f = std::fopen("/proc/uptime", "r");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fscanf(f, "%lf", &uptime), 1);
    std::fclose(f);
    const std::uint32_t ticks = bootTickCount();
    // /proc/uptime counts suspended time too, like CLOCK_BOOTTIME; it has hundredths of a second.
    EXPECT_NEAR(double(ticks), uptime * 1000.0, 100.0);
}
