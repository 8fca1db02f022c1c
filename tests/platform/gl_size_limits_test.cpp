// The checks that refuse a frame before the GL driver is asked for it.
#include "platform/gl_size_limits.h"

#include <gtest/gtest.h>

TEST(GLSizeLimits, ASizeOrSampleCountBeyondTheLimitsIsNamedWithTheLargest) {
    const GLSizeLimits limits{8192, 4096, 4};
    const struct {
        int width, height, samples;
        const char* reason;  // empty: fits
    } cases[] = {
        {8192, 4096, 4, ""},
        {8193, 100, 0, "--size 8193x100 is more than this OpenGL driver allows: at most 8192x4096"},
        {100, 4097, 2, "--size 100x4097 is more than this OpenGL driver allows: at most 8192x4096"},
        {640, 480, 8, "--fsaa 8 is more than this OpenGL driver allows: at most 4 samples"},
    };
    for (const auto& c : cases) EXPECT_EQ(sizeBeyondLimits(c.width, c.height, c.samples, limits), c.reason);
    // A driver that states no limit (0) is not second-guessed.
    EXPECT_EQ(sizeBeyondLimits(16384, 16384, 4, GLSizeLimits{}), "");
}

TEST(GLSizeLimits, AnAddressSpaceLimitBelowTheDriversNeedIsNamed) {
    const std::uint64_t mb = 1024 * 1024;
    EXPECT_EQ(addressSpaceShortfall(0, 640, 480, 4), "");  // no limit
    EXPECT_EQ(addressSpaceShortfall(8192 * mb, 1920, 1080, 4), "");
    EXPECT_EQ(addressSpaceShortfall(600 * mb, 640, 480, 4),
              "the address-space limit (ulimit -v) of 600 MB is less than the OpenGL driver needs for a 640x480 "
              "frame with 4 samples (about 1038 MB)");
    // More pixels and samples need more.
    EXPECT_LT(addressSpaceNeeded(640, 480, 0), addressSpaceNeeded(640, 480, 4));
    EXPECT_LT(addressSpaceNeeded(640, 480, 4), addressSpaceNeeded(3840, 2160, 4));
}
