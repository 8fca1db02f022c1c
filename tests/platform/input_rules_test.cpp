#include <gtest/gtest.h>

#include <vector>

#include "platform/input.h"
#include "platform/virtual_screen.h"

TEST(PointerWake, TheFirstPositionIsRestAndOnlyAMoveOfMoreThanAFewPixelsWakes) {
    struct Case {
        std::vector<std::pair<int, int>> moves;  // after the rest position 100, 100
        bool wakes;
    };
    const int d = kPointerWakeDistance;
    const Case cases[] = {
        {{}, false},
        {{{100 + d, 100}, {100, 100 - d}, {100 - d, 100 + d}}, false},  // jitter within the distance
        {{{100 + d + 1, 100}}, true},
        {{{100, 100 - d - 1}}, true},
        // Drift is measured from rest, not from the last position: small steps add up.
        {{{102, 100}, {104, 100}, {106, 100}}, true},
    };
    for (const Case& c : cases) {
        PointerWake wake;
        EXPECT_FALSE(wake.movedTo(100, 100));
        bool woke = false;
        for (const auto& m : c.moves) woke = wake.movedTo(m.first, m.second) || woke;
        EXPECT_EQ(woke, c.wakes) << c.moves.size();
    }
}

TEST(VirtualScreen, SpansEveryDisplayWhereverTheyStand) {
    const ScreenRect one = boundingRect({{0, 0, 1280, 1024}});
    EXPECT_EQ(one.x, 0);
    EXPECT_EQ(one.width, 1280);
    EXPECT_EQ(one.height, 1024);
    // A second display to the left and higher up, as the desktop's settings may place it.
    const ScreenRect two = boundingRect({{0, 0, 1920, 1080}, {-1280, -200, 1280, 1024}, {0, 0, 0, 0}});
    EXPECT_EQ(two.x, -1280);
    EXPECT_EQ(two.y, -200);
    EXPECT_EQ(two.width, 3200);
    EXPECT_EQ(two.height, 1280);
    const ScreenRect none = boundingRect({});
    EXPECT_EQ(none.width, 0);
}
