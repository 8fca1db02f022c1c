#include <gtest/gtest.h>

#include <vector>

#include "platform/frame_pacer.h"
#include "platform/gl_window.h"

TEST(GLWindow, MultisampleFallsBackToTwoThenToNone) {
    const struct {
        int requested;
        std::vector<int> tried;
    } cases[] = {{4, {4, 2, 0}}, {2, {2, 0}}, {0, {0}}};
    for (const auto& c : cases) EXPECT_EQ(multisampleAttempts(c.requested), c.tried) << c.requested;

    struct Driver {
        std::vector<int> offers;
        std::vector<int> asked;
    };
    auto tryCreate = [](int samples, void* context) {
        auto* d = static_cast<Driver*>(context);
        d->asked.push_back(samples);
        for (int s : d->offers)
            if (s == samples) return true;
        return false;
    };
    Driver onlyTwo{{2, 0}, {}};
    EXPECT_EQ(chooseMultisampleFormat(4, tryCreate, &onlyTwo), 2);
    EXPECT_EQ(onlyTwo.asked, (std::vector<int>{4, 2}));
    Driver plain{{0}, {}};
    EXPECT_EQ(chooseMultisampleFormat(4, tryCreate, &plain), 0);
    Driver nothing{{}, {}};
    EXPECT_EQ(chooseMultisampleFormat(2, tryCreate, &nothing), -1);
    EXPECT_EQ(nothing.asked, (std::vector<int>{2, 0}));
}

TEST(FramePacer, DeadlinesFollowTheRefreshAndResyncAfterASlowFrame) {
    FramePacer pacer(50.0);  // 20 ms
    const std::int64_t ms = 1000000;
    EXPECT_EQ(pacer.nextDeadline(0), 20 * ms);
    EXPECT_EQ(pacer.nextDeadline(5 * ms), 40 * ms) << "a quick frame waits for the next refresh";
    EXPECT_EQ(pacer.nextDeadline(45 * ms), 60 * ms) << "a little late: stays on the grid";
    EXPECT_EQ(pacer.nextDeadline(200 * ms), 220 * ms) << "far behind: starts a new grid, no burst";

    FramePacer unknown(0.0);
    EXPECT_NEAR(unknown.periodSeconds(), 1.0 / 60.0, 1e-9);
}
