#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "effects/dissolve/dissolve_settings.h"
#include "math/random.h"

namespace {

// A scripted integer source: hands out the values in order, reduced to the range asked for as rand()
// would be, and counts how many were taken.
std::vector<int> script;
std::size_t scriptPos = 0;
int scripted(int n) {
    if (scriptPos >= script.size()) {
        ADD_FAILURE() << "drew more integers than scripted";
        return 0;
    }
    return script[scriptPos++] % n;
}
void useScript(std::vector<int> values) {
    script = std::move(values);
    scriptPos = 0;
}

bool isZero(const Vec3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

}  // namespace

TEST(DissolveSettings, DrawsEveryValueInItsPlace) {
    seedRandom(7);
    double f[6];
    for (double& v : f) v = frand();
    seedRandom(7);
    // rate 2%3 -> on; a=1 b=3 -> visible; colour choice 1 (green); follow 3%3 -> off;
    // hide 140%70 -> on; shared 4%3 -> off; axis 7%2 -> x.
    useScript({2, 1, 3, 1, 3, 140, 4, 7});
    const DissolveSettingsRecord s = drawDissolveSettings(scripted);
    EXPECT_EQ(scriptPos, script.size());
    EXPECT_FLOAT_EQ(s.startAt, float(0.01 + 0.07 * f[0]));
    EXPECT_EQ(s.driftDistance, int(150 + 60 * f[1]));
    EXPECT_FLOAT_EQ(s.lifeMin, float(0.1 * (f[2] + 1)));
    EXPECT_FLOAT_EQ(s.lifeMax, float(0.2 + 0.4 * f[3]));
    EXPECT_TRUE(s.spectrumDrivesRate);
    EXPECT_FLOAT_EQ(s.spectrumGain, float(0.2 + 0.5 * f[4]));
    EXPECT_TRUE(s.detachedVisible);
    EXPECT_EQ(s.traceColour.x, 0.0f);
    EXPECT_FLOAT_EQ(s.traceColour.y, float(0.2 + 0.4 * f[5]));
    EXPECT_EQ(s.traceColour.z, 0.0f);
    EXPECT_FALSE(s.traceColourFollowsSpectrum);
    EXPECT_TRUE(s.hideStructure);
    EXPECT_FALSE(s.useSharedDirection);
    EXPECT_EQ(s.sharedDirection.x, 1.0f);
    EXPECT_EQ(s.sharedDirection.y, 0.0f);
}

TEST(DissolveSettings, DetachedBoxesAreVisibleInThirtyThreeOfFortyDraws) {
    // Every combination of the two draws and the tie-break, each equally likely under rand().
    int visible = 0;
    for (int a = 0; a < 4; ++a) {
        for (int b = 0; b < 5; ++b) {
            for (int c = 0; c < 2; ++c) {
                const bool tieBreak = a == 0 && b == 0;
                std::vector<int> values = {0, a, b};
                if (tieBreak) values.push_back(c);
                // colour choice, follow flag, then the three drift draws (only taken when visible)
                values.insert(values.end(), {3, 0, 1, 1, 1});
                useScript(values);
                seedRandom(1);
                const DissolveSettingsRecord s = drawDissolveSettings(scripted);
                const bool expected = tieBreak ? c != 0 : b != 0;
                EXPECT_EQ(s.detachedVisible, expected) << "a=" << a << " b=" << b << " c=" << c;
                // The tie-break is a draw of its own, and the drift settings are drawn only when
                // the boxes can be seen.
                EXPECT_EQ(scriptPos, std::size_t(3 + (tieBreak ? 1 : 0) + 2 + (expected ? 3 : 0)));
                if (s.detachedVisible) ++visible;
            }
        }
    }
    EXPECT_EQ(visible, 33);
}

TEST(DissolveSettings, StayInTheirRangesOverManySeeds) {
    const float eps = 1e-6f;
    int invisibleRuns = 0;
    int blackRuns = 0;
    for (unsigned seed = 1; seed <= 3000; ++seed) {
        seedRandom(seed * 2654435761u);
        seedRandInt(seed);
        const DissolveSettingsRecord s = drawDissolveSettings();
        SCOPED_TRACE(seed);
        EXPECT_GE(s.startAt, 0.01f);
        EXPECT_LE(s.startAt, 0.08f + eps);
        EXPECT_GE(s.driftDistance, 150);
        EXPECT_LE(s.driftDistance, 210);
        EXPECT_GE(s.lifeMin, 0.1f);
        EXPECT_LE(s.lifeMin, 0.2f + eps);
        EXPECT_GE(s.lifeMax, 0.2f);
        EXPECT_LE(s.lifeMax, 0.6f + eps);
        EXPECT_GE(s.spectrumGain, 0.2f);
        EXPECT_LE(s.spectrumGain, 0.7f + eps);

        // One dark channel, or black.
        const float channels[3] = {s.traceColour.x, s.traceColour.y, s.traceColour.z};
        int lit = 0;
        for (float c : channels) {
            if (c == 0.0f) continue;
            ++lit;
            EXPECT_GE(c, 0.2f);
            EXPECT_LE(c, 0.6f + eps);
        }
        EXPECT_LE(lit, 1);
        if (lit == 0) ++blackRuns;

        if (!s.detachedVisible) {
            ++invisibleRuns;
            EXPECT_FALSE(s.hideStructure);
            EXPECT_FALSE(s.useSharedDirection);
            EXPECT_TRUE(isZero(s.sharedDirection));
        } else {
            const Vec3& d = s.sharedDirection;
            EXPECT_TRUE((d.x == 1.0f && d.y == 0.0f) || (d.x == 0.0f && d.y == 1.0f));
            EXPECT_EQ(d.z, 0.0f);
        }
    }
    // Both sides of each choice turn up (7 in 40 runs invisible, 2 in 5 black).
    EXPECT_GT(invisibleRuns, 300);
    EXPECT_LT(invisibleRuns, 750);
    EXPECT_GT(blackRuns, 1000);
    EXPECT_LT(blackRuns, 1400);
}

TEST(DissolveSettings, TraceColourFollowsTheLoudnessOnlyWhenAsked) {
    const struct {
        Vec3 colour;
        bool follows;
        float loudness;
        Vec3 expected;
    } cases[] = {
        {Vec3(0, 0, 0), true, 37.0f, Vec3(0, 0, 0)},  // black stays black however loud
        {Vec3(0, 0, 0), false, 37.0f, Vec3(0, 0, 0)},      {Vec3(0.5f, 0, 0), true, 2.0f, Vec3(1.0f, 0, 0)},
        {Vec3(0, 0.5f, 0), true, 0.0f, Vec3(0, 0, 0)},  // silence darkens a following colour
        {Vec3(0, 0, 0.5f), false, 2.0f, Vec3(0, 0, 0.5f)},
    };
    for (const auto& c : cases) {
        DissolveSettingsRecord s;
        s.traceColour = c.colour;
        s.traceColourFollowsSpectrum = c.follows;
        const Vec3 got = traceColourFor(s, c.loudness);
        EXPECT_FLOAT_EQ(got.x, c.expected.x);
        EXPECT_FLOAT_EQ(got.y, c.expected.y);
        EXPECT_FLOAT_EQ(got.z, c.expected.z);
    }
}
