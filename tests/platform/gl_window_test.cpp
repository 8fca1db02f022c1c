#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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

// A frame loop on a fake clock: each frame's work takes the given time from the moment the previous
// one was shown; returns the moments the frames were shown.
std::vector<std::int64_t> presentTimes(FramePacer pacer, const std::vector<std::int64_t>& work) {
    std::vector<std::int64_t> shown;
    std::int64_t now = 0;
    for (std::int64_t w : work) {
        now += w;
        const std::int64_t at = pacer.presentAt(now);
        EXPECT_GE(at, now) << "a frame is never shown before it is drawn";
        now = at;
        shown.push_back(at);
    }
    return shown;
}

TEST(FramePacer, QuickFramesKeepToTheRefreshLateOnesAreShownAtOnce) {
    const std::int64_t ms = 1000000;
    const struct {
        const char* what;
        std::vector<std::int64_t> work;
        std::vector<std::int64_t> shown;
    } cases[] = {
        {"quick frames wait for each refresh", {5 * ms, 3 * ms, 19 * ms, 20 * ms}, {5 * ms, 25 * ms, 45 * ms, 65 * ms}},
        {"a late frame is shown at once and the grid restarts from it",
         {5 * ms, 26 * ms, 4 * ms, 4 * ms},
         {5 * ms, 31 * ms, 51 * ms, 71 * ms}},
        {"slow frames follow their work, never a period more",
         {36 * ms, 36 * ms, 36 * ms},
         {36 * ms, 72 * ms, 108 * ms}},
        {"a frame just past its deadline does not wait for the next",
         {10 * ms, 21 * ms, 1 * ms},
         {10 * ms, 31 * ms, 51 * ms}},
    };
    for (const auto& c : cases) EXPECT_EQ(presentTimes(FramePacer(50.0), c.work), c.shown) << c.what;  // 20 ms

    FramePacer unknown(0.0);
    EXPECT_NEAR(unknown.periodSeconds(), 1.0 / 60.0, 1e-9);
}

TEST(FramePacer, FramesPerSecondAreWhatTheWorkAllowsUpToTheRefresh) {
    const std::int64_t ms = 1000000;
    // Frame work varying around the period: the paced rate is the slower of the refresh and the work
    // (a frame now and then just over the period costs a little of the refresh rate, never a period).
    for (std::int64_t mean : {8 * ms, 16 * ms, 17 * ms, 36 * ms}) {
        std::vector<std::int64_t> work;
        for (int i = 0; i < 600; ++i) work.push_back(mean + (i % 7 - 3) * ms / 2);
        const std::vector<std::int64_t> shown = presentTimes(FramePacer(60.0), work);
        const double seconds = double(shown.back() - shown.front()) * 1e-9;
        const double fps = double(shown.size() - 1) / seconds;
        std::int64_t total = 0;
        for (std::int64_t w : work) total += w;
        const double workFps = double(work.size()) / (double(total) * 1e-9);
        EXPECT_GE(fps, 0.98 * std::min(60.0, workFps)) << mean;
        EXPECT_LE(fps, 60.0 * 1.001) << mean;
    }
}
