/*
 * Sets up runs for many seeds and checks the plan that the draws leave in global state. setUpRun
 * fills the RunPlan record and makes tracks, cameraRig and the pictures, which the tests then read
 * directly. Each further set-up replaces those values, so whatever must outlive one is copied
 * first. Most tests run without graphics and gather the drawn values over all seeds, testing
 * ranges per run and coverage at the end. The last test needs a GL context, because it checks
 * loaded textures and GL state.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "audio/sound.h"
#include "effects/strands/strands.h"
#include "gfx/texture.h"
#include "math/camera_path_set.h"
#include "math/random.h"
#include "run/demo_globals.h"
#include "run/demo_settings.h"
#include "shell/media_paths.h"
#include "shell/plan_report.h"
#include "shell/run_plan_draws.h"
#include "shell/run_setup.h"
#include "support/gl_frame.h"
#include "support/media_folder.h"
#include "support/scratch_dir.h"

namespace {
// frand() may land a hair above 1, so upper bounds of drawn ranges get a little slack.
constexpr float kSlack = 1e-3f;

// Narrowed to float so that the range checks compare it with float bounds.
float length(const Vec3& v) { return float(v.length()); }

// The values drawn, each once: coverage of every choice.
std::set<int> distinct(const std::multiset<int>& drawn) { return std::set<int>(drawn.begin(), drawn.end()); }

// Shares one media folder of songs among its tests, as writing it for each test would repeat the
// same work. The plan itself lives in globals, not in the fixture, so a test sees only the latest
// set-up.
class RunPlanTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new ScratchDir();
        MediaFolderOptions songsOnly;
        // These tests set up without graphics, so the songs are all they need from the folder.
        songsOnly.pictures = false;
        std::string error;
        EXPECT_TRUE(writeMediaFolder(folder->path(), songsOnly, &error)) << error;
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }
    // The data folder is a global setting, and the RunSetup test points it at a folder of its own.
    // Setting it before each test keeps the tests independent of their order.
    void SetUp() override { setDataDir(folder->path()); }

    // With both hooks off the draws still happen, but no GL context is needed, so these tests
    // never open one.
    static void setUpWithoutGraphics(std::uint32_t seed) {
        RunSetupHooks hooks;
        hooks.graphics = false;
        hooks.buildEffects = false;
        setUpRun(seed, hooks);
    }

    // Sets up a run without graphics for each of kSeeds seeds spread over the 32-bit range and hands
    // its plan to check; stops at the first fatal failure.
    template <typename Check>
    static void forManySeeds(Check check) {
        for (int i = 0; i < kSeeds; ++i) {
            // The multiplier is odd, so the products modulo 2^32 differ for each i: 0, 2654435761,
            // then 1013904226 after the wrap.
            const std::uint32_t seed = std::uint32_t(i) * 2654435761u;
            setUpWithoutGraphics(seed);
            SCOPED_TRACE(testing::Message() << "seed " << seed);
            // The argument is the global record itself. A check that takes it by reference must
            // use it before the next set-up overwrites it.
            check(RunPlan);
            // A failed ASSERT inside check returns only from check, so the loop has to look for it
            // here. The caller's own lines after forManySeeds still run.
            if (HasFatalFailure()) return;
        }
    }
    // The coverage checks depend on this number: ten possible hundreds over 400 runs average 40
    // hits each, so a missing one points to the draw and not to chance. The light's share of runs
    // is scaled from it too.
    static constexpr int kSeeds = 400;

    // Made in SetUpTestSuite and deleted in TearDownTestSuite, so it is valid only while tests of
    // this suite run.
    static ScratchDir* folder;
};
ScratchDir* RunPlanTest::folder = nullptr;

// Checks points 0 to 9 of one shot of effect one against the layout of the current run. It reads
// the layout and the height from the global RunPlan, so it must be called before another set-up.
void checkEffectOneShot(const CameraShot& shot, int index) {
    const CatmullRomSpline& eye = *shot.eyePath;
    const CatmullRomSpline& target = *shot.targetPath;
    const float h = RunPlan.structureHeight;
    if (RunPlan.layoutVariant) {
        // Wandering over a sphere: radius in [120, 210), looking at the same fraction of the eye.
        const float scale = length(target.point(0)) / length(eye.point(0));
        // The fraction is taken from the first point only and then demanded of the other points,
        // so one shot has one scale. With the eye 160 out and the target 40 out it is 0.25.
        EXPECT_GE(scale, 0.2f - kSlack) << index;
        EXPECT_LT(scale, 0.3f + kSlack) << index;
        for (int k = 0; k < 10; ++k) {
            EXPECT_GE(length(eye.point(k)), 120.0f - kSlack) << index;
            EXPECT_LT(length(eye.point(k)), 210.0f + kSlack) << index;
            const Vec3 off = target.point(k) - eye.point(k) * scale;
            // The tolerance grows with the distance: 0.12 at radius 120, 0.21 at 210. Comparing
            // vectors also catches a target on the wrong side of the origin, which the ratio of
            // lengths would not show.
            EXPECT_LT(length(off), 1e-3f * length(eye.point(k))) << index << "/" << k;
        }
        return;
    }
    // Crane: one column (X in [20, 110), Z in [60, 150)) jittered by at most 5, rising from about 4
    // towards H; the target on the vertical axis jittered by at most 2.
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (int k = 0; k < 10; ++k) {
        const Vec3& e = eye.point(k);
        minX = std::min(minX, e.x);
        maxX = std::max(maxX, e.x);
        minZ = std::min(minZ, e.z);
        maxZ = std::max(maxZ, e.z);
        EXPECT_LE(std::abs(target.point(k).x), 2.0f + kSlack);
        EXPECT_LE(std::abs(target.point(k).z), 2.0f + kSlack);
        // Runs from 0 to 0.9 over the ten points, so the climb stops short of its full height.
        const float s = 0.1f * float(k);
        // With H = 100 and k = 5, s is 0.5: the eye may be at most 2 + 57.5 + 5 = 64.5 high and,
        // by the next check, at least 2 + 42.5 - 5 = 39.5.
        EXPECT_LE(e.y, 4 * (1 - s) + (h + 15) * s + 5 + kSlack) << index << "/" << k;
        EXPECT_GE(e.y, 4 * (1 - s) + (h - 15) * s - 5 - kSlack) << index << "/" << k;
    }
    // The column's own position is not in the plan, so the jitter is tested by the spread: two
    // points at most 5 either side of the same X are at most 10 apart.
    EXPECT_LE(maxX - minX, 10.0f + kSlack) << index;
    EXPECT_LE(maxZ - minZ, 10.0f + kSlack) << index;
    // The column's range widened by the jitter: 20 - 5 = 15 and 110 + 5 = 115 for X, 60 - 5 = 55
    // and 150 + 5 = 155 for Z.
    EXPECT_GE(minX, 15.0f - kSlack);
    EXPECT_LT(maxX, 115.0f + kSlack);
    EXPECT_GE(minZ, 55.0f - kSlack);
    EXPECT_LT(maxZ, 155.0f + kSlack);
}

// Checks one shot of effect two, whose number of points varies, so the loops follow the eye's
// count. Like the check for effect one it reads the layout and height of the current run from
// RunPlan.
void checkEffectTwoShot(const CameraShot& shot, int index) {
    const CatmullRomSpline& eye = *shot.eyePath;
    const CatmullRomSpline& target = *shot.targetPath;
    const int n = eye.count();
    const float h = RunPlan.structureHeight;
    if (RunPlan.layoutVariant) {
        // Spherical drift: starts 140..180 out and steps 4..9 further at each point.
        EXPECT_GE(length(eye.point(0)), 140.0f - kSlack) << index;
        EXPECT_LT(length(eye.point(0)), 180.0f + kSlack) << index;
        // Measured between the first two points and then required between all neighbours: a shot
        // starting at 150 with step 5 goes on to 155, 160 and so on.
        const float step = length(eye.point(1)) - length(eye.point(0));
        EXPECT_GE(step, 4.0f - kSlack) << index;
        EXPECT_LT(step, 9.0f + kSlack) << index;
        for (int k = 1; k < n; ++k)
            EXPECT_NEAR(length(eye.point(k)) - length(eye.point(k - 1)), step, 1e-3f) << index << "/" << k;
        for (int k = 0; k < n; ++k) EXPECT_LT(length(target.point(k)), 15.0f + kSlack) << index;
        return;
    }
    // Orbit: the eye at a quarter to three quarters of H, the target at half height 0.3 of the way
    // out towards it, the radius growing from r0 in [100, 150) to at most 1.67·r0.
    float previousRadius = 0;
    for (int k = 0; k < n; ++k) {
        const Vec3& e = eye.point(k);
        const Vec3& t = target.point(k);
        EXPECT_GE(e.y, h / 4 - kSlack) << index;
        EXPECT_LT(e.y, h * 3 / 4 + kSlack) << index;
        EXPECT_FLOAT_EQ(t.y, h / 2) << index;
        EXPECT_NEAR(t.x, e.x * 0.3f, 1e-3f) << index;
        EXPECT_NEAR(t.z, e.z * 0.3f, 1e-3f) << index;
        // Distance from the vertical axis, leaving out the height, which varies on its own within
        // its band.
        const float radius = std::sqrt(e.x * e.x + e.z * e.z);
        if (k == 0) {
            EXPECT_GE(radius, 100.0f - kSlack);
            EXPECT_LT(radius, 150.0f + kSlack);
        } else {
            // The radius may stay equal but not shrink; the slack covers rounding.
            EXPECT_GE(radius, previousRadius - kSlack) << index << "/" << k;
        }
        // The bound takes the top of the range of r0, so it is 1.67 * 150 = 250.5 for every shot.
        EXPECT_LT(radius, 1.67f * 150.0f + kSlack);
        previousRadius = radius;
    }
}
}  // namespace

TEST_F(RunPlanTest, SongsAreTwoDifferentOfTheElevenWithTheirFilesLengths) {
    // Whether the songs' own lengths are known yet (the placeholder sound layer reports the fallback).
    Track probe;
    probe.load(songPath(3).c_str());
    // One song stands for all of them: if its length equals the fallback, the comparison with the
    // written files' lengths is left out below.
    const bool realLengths = probe.getLengthMs() != Track::kFallbackLengthMs;

    forManySeeds([&](const RunPlanRecord& p) {
        // Fatal, as are the range checks below, because the index is used afterwards to look up
        // the expected length.
        ASSERT_NE(p.songIndex[0], p.songIndex[1]);
        for (int s = 0; s < 2; ++s) {
            ASSERT_GE(p.songIndex[s], 0);
            ASSERT_LE(p.songIndex[s], 10);
            EXPECT_EQ(p.songLengthMs[s], tracks[s].getLengthMs());
            if (realLengths) {
                // A difference of up to 2 ms is accepted between the length the track reports and
                // the one the folder was written with.
                EXPECT_NEAR(double(p.songLengthMs[s]), songLengthMsFor(p.songIndex[s]), 2.0);
            }
        }
    });
}

TEST_F(RunPlanTest, EffectWindowsJoinEndToEndWithEveryExtraLength) {
    std::multiset<int> extraHundreds;
    forManySeeds([&](const RunPlanRecord& p) {
        // What the window has beyond its song: a song of 30000 ms in a window from 0 to 30700
        // leaves 700, which is counted as hundred 7.
        const int extraOne = p.effectWindow[0].endMs - p.effectWindow[0].startMs - int(p.songLengthMs[0]);
        const int extraTwo = p.effectWindow[1].endMs - p.effectWindow[1].startMs - int(p.songLengthMs[1]);
        EXPECT_EQ(p.effectWindow[0].startMs, 0);
        EXPECT_EQ(p.effectWindow[1].startMs, p.effectWindow[0].endMs);
        EXPECT_GE(extraOne, 500);
        EXPECT_LE(extraOne, 1499);
        EXPECT_GE(extraTwo, 2000);
        EXPECT_LE(extraTwo, 2999);
        extraHundreds.insert(extraOne / 100);
    });
    // Every extra-length hundred 5..14 occurs.
    for (int h = 5; h <= 14; ++h) EXPECT_EQ(extraHundreds.count(h) > 0, true) << h;
}

TEST_F(RunPlanTest, TheTailTakesEveryLengthAndTheFirstSongPlays) {
    std::multiset<int> tailHundreds;
    forManySeeds([&](const RunPlanRecord& p) {
        EXPECT_GE(p.endTailMs, 1000);
        EXPECT_LE(p.endTailMs, 1999);
        EXPECT_EQ(p.currentSong, 0);
        tailHundreds.insert(p.endTailMs / 100);
    });
    // Every tail hundred 10..19 occurs.
    for (int h = 10; h <= 19; ++h) EXPECT_EQ(tailHundreds.count(h) > 0, true) << h;
}

TEST_F(RunPlanTest, ShotCountsTakeEveryValueAndEffectTwosShotsFollowEffectOnes) {
    std::multiset<int> countsOne, countsTwo;
    forManySeeds([&](const RunPlanRecord& p) {
        EXPECT_EQ(p.shotsOne.first, 0);
        EXPECT_EQ(p.shotsOne.count, p.shotCountOne);
        // The shots of both effects share one numbering. With four shots for effect one, numbers 0
        // to 3 are its own and effect two starts at 4.
        EXPECT_EQ(p.shotsTwoFirst, p.shotCountOne);
        countsOne.insert(p.shotCountOne);
        countsTwo.insert(p.shotsTwoCount);
    });
    // Comparing whole sets fails both on a count that never came up and on one outside the range.
    EXPECT_EQ(distinct(countsOne), (std::set<int>{3, 4, 5}));
    EXPECT_EQ(distinct(countsTwo), (std::set<int>{3, 4, 5, 6}));
}

TEST_F(RunPlanTest, StructureAndLightStayInTheirRangesAndTakeEveryChoice) {
    std::multiset<int> layouts, orbits, followsSpectrum;
    forManySeeds([&](const RunPlanRecord& p) {
        EXPECT_GE(p.structureHeight, 100.0f);
        EXPECT_LT(p.structureHeight, 250.0f + kSlack);
        EXPECT_GE(p.lightSpeed, 5.0f);
        EXPECT_LT(p.lightSpeed, 15.0f + kSlack);
        EXPECT_LT(length(p.fixedLightPos), 40.0f + kSlack);
        layouts.insert(p.layoutVariant);
        orbits.insert(p.lightOrbits);
        followsSpectrum.insert(p.lightFollowsSpectrum);
    });
    EXPECT_EQ(distinct(layouts), (std::set<int>{0, 1}));
    EXPECT_EQ(distinct(followsSpectrum), (std::set<int>{0, 1}));
    // The light orbits in about three runs out of four.
    EXPECT_GT(orbits.count(1), size_t(kSeeds * 0.65));
    // Strict bounds of 260 and 340 around the expected 300 of 400 runs. The multiset keeps
    // duplicates, so count(1) is the number of runs and not just whether the value occurred.
    EXPECT_LT(orbits.count(1), size_t(kSeeds * 0.85));
}

TEST_F(RunPlanTest, EveryTitleIsPickedAndWithoutGraphicsThePicturesHoldNothing) {
    std::multiset<int> titles;
    forManySeeds([&](const RunPlanRecord& p) {
        titles.insert(p.titleIndex);
        // Without graphics the textures exist but hold nothing.
        for (const Texture* image : {titleImage, logoImage, codeImage, musicImage, partyImage}) {
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->id(), 0u);
        }
    });
    // Compared outside the loop, since one run shows only one title.
    EXPECT_EQ(distinct(titles), (std::set<int>{0, 1, 2}));
}

TEST_F(RunPlanTest, CameraShotsFillTheirEffectsWindowsWithEveryPointCount) {
    std::multiset<int> pointCountsTwo;
    forManySeeds([&](const RunPlanRecord& p) {
        ASSERT_NE(cameraRig, nullptr);
        // Fatal, because the loop below uses the plan's counts to tell which effect a shot belongs
        // to.
        ASSERT_EQ(cameraRig->shotCount(), p.shotCountOne + p.shotsTwoCount);
        for (int index = 0; index < cameraRig->shotCount(); ++index) {
            const CameraShot& shot = cameraRig->shot(index);
            ASSERT_TRUE(shot.eyePath && shot.targetPath) << index;
            // With shotCountOne at 4, shot 3 is still effect one's and shot 4 is effect two's
            // first.
            const bool one = index < p.shotCountOne;
            const TimeWindow& window = p.effectWindow[one ? 0 : 1];
            // Each shot spans the whole window of its effect, so the shots of an effect overlap in
            // time instead of following one another.
            EXPECT_EQ(shot.startMs, window.startMs);
            EXPECT_EQ(shot.endMs, window.endMs);
            // Full splines: exactly as many points as each was made for.
            const int n = shot.eyePath->capacity();
            EXPECT_EQ(shot.eyePath->count(), n);
            EXPECT_EQ(shot.targetPath->count(), n);
            EXPECT_EQ(shot.targetPath->capacity(), n);
            if (one) {
                EXPECT_EQ(n, 10);
                // The check reads RunPlan, which is still the record p refers to.
                checkEffectOneShot(shot, index);
            } else {
                EXPECT_GE(n, 7);
                EXPECT_LE(n, 10);
                checkEffectTwoShot(shot, index);
                pointCountsTwo.insert(n);
            }
        }
    });
    // Every point count 7..10 of effect two's shots occurs.
    for (int n = 7; n <= 10; ++n) EXPECT_EQ(pointCountsTwo.count(n) > 0, true) << n;
}

TEST_F(RunPlanTest, SongsAlwaysDifferAndEveryOrderedPairOccurs) {
    // The songs are the run's first draw, so seeding randInt + drawSongs gives what setUpRun would.
    for (std::uint32_t seed : {1u, 77u, 4000000000u}) {
        setUpWithoutGraphics(seed);
        // Copied, because drawSongs below writes its result into the same fields.
        const std::pair<int, int> fromRun(RunPlan.songIndex[0], RunPlan.songIndex[1]);
        seedRandInt(seed);
        drawSongs();
        EXPECT_EQ(fromRun, std::make_pair(RunPlan.songIndex[0], RunPlan.songIndex[1]));
    }
    // Two calls per seed replace a whole set-up here, which makes 5000 seeds affordable: about 45
    // for each pair.
    std::set<std::pair<int, int>> pairs;
    for (std::uint32_t seed = 0; seed < 5000; ++seed) {
        seedRandInt(seed);
        drawSongs();
        ASSERT_NE(RunPlan.songIndex[0], RunPlan.songIndex[1]) << seed;
        pairs.insert({RunPlan.songIndex[0], RunPlan.songIndex[1]});
    }
    // Eleven songs for the first place and ten for the second give 11 * 10 = 110 ordered pairs.
    EXPECT_EQ(pairs.size(), 110u);
}

TEST_F(RunPlanTest, SameSeedSamePlanDifferentSeedDifferentPlan) {
    setUpWithoutGraphics(12345);
    const std::string first = planJson(12345);
    setUpWithoutGraphics(999);
    const std::string other = planJson(999);
    // Repeats the first seed after a different one, so state left over from the run in between
    // would show as a changed plan.
    setUpWithoutGraphics(12345);
    EXPECT_EQ(planJson(12345), first);
    // Compared from the first comma on, so that a difference confined to the first entry, such as
    // the seed handed to planJson, does not count as a different plan.
    EXPECT_NE(other.substr(other.find(',')), first.substr(first.find(',')));
}

TEST_F(RunPlanTest, LoadingBarStepsFallBetweenTheRightDraws) {
    // What the globals held at the moment of one progress call. A window end or shot count above
    // zero stands for "already drawn".
    struct Step {
        float value;
        bool tracksExist, windowsLaidOut, shotCountsDrawn, rigExists, strandsExist;
    };
    std::vector<Step> steps;
    RunSetupHooks hooks;
    hooks.graphics = false;
    hooks.context = &steps;
    // Captures nothing and reaches the vector through the context pointer, so steps has to outlive
    // both set-ups.
    hooks.progress = [](float value, void* context) {
        static_cast<std::vector<Step>*>(context)->push_back(
            {value, tracks != nullptr, RunPlan.effectWindow[1].endMs > 0, RunPlan.shotsTwoCount > 0,
             cameraRig != nullptr, strands != nullptr});
    };
    hooks.buildEffects = false;
    setUpRun(5, hooks);
    // A second set-up: earlier objects must be gone until made again. Effects built this time.
    hooks.buildEffects = true;
    setUpRun(5, hooks);
    // Five calls per set-up. Fatal, because the loop below indexes the ten expected rows by the
    // number of steps recorded.
    ASSERT_EQ(steps.size(), 10u);
    // Rows 0 to 4 are the first set-up and 5 to 9 the second. They differ only in the last flag of
    // the last row, as only the second builds the effects. Row 5 is all false although row 4 was
    // not, which proves that old objects and counts are cleared before the first progress call.
    const Step expected[10] = {{0.0f, false, false, false, false, false},  {0.05f, false, false, false, false, false},
                               {0.2f, false, false, false, false, false},  {0.5f, true, true, false, false, false},
                               {1.0f, true, true, true, true, false},      {0.0f, false, false, false, false, false},
                               {0.05f, false, false, false, false, false}, {0.2f, false, false, false, false, false},
                               {0.5f, true, true, false, false, false},    {1.0f, true, true, true, true, true}};
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& e = expected[i];
        EXPECT_FLOAT_EQ(steps[i].value, e.value) << i;
        EXPECT_EQ(steps[i].tracksExist, e.tracksExist) << i;
        EXPECT_EQ(steps[i].windowsLaidOut, e.windowsLaidOut) << i;
        EXPECT_EQ(steps[i].shotCountsDrawn, e.shotCountsDrawn) << i;
        EXPECT_EQ(steps[i].rigExists, e.rigExists) << i;
        EXPECT_EQ(steps[i].strandsExist, e.strandsExist) << i;
    }
}

// Runs with a real GL context and all pictures, unlike the fixture's tests, and so has its own
// folder.
TEST(RunSetup, SetsTheGLStateAndLoadsThePickedPictures) {
    std::string error;
    ASSERT_TRUE(openTestGL(320, 240, &error)) << error;
    ScratchDir folder;
    ASSERT_TRUE(writeMediaFolder(folder.path(), MediaFolderOptions{}, &error)) << error;
    setDataDir(folder.path());
    DemoSettings.width = 200;
    DemoSettings.height = 100;
    // Sets values opposite to those expected below, so that the checks can pass only if the set-up
    // itself changed them.
    glClearColor(0, 0, 0, 0);
    glDisable(GL_LINE_SMOOTH);
    glLineWidth(3);

    std::set<int> titles;
    // Stops as soon as all three titles have been loaded; if twelve seeds do not bring them, the
    // count after the loop fails.
    for (std::uint32_t seed = 1; seed <= 12 && titles.size() < 3; ++seed) {
        RunSetupHooks hooks;
        hooks.buildEffects = false;
        setUpRun(seed, hooks);
        titles.insert(RunPlan.titleIndex);
        ASSERT_NE(titleImage, nullptr);
        // The title pictures are told apart by width: 64, 128 and 256 for titles 0, 1 and 2.
        EXPECT_EQ(titleImage->width(), 64 << RunPlan.titleIndex) << seed;
        const struct {
            const Texture* image;
            int width, height;
        } others[] = {{logoImage, 64, 32}, {codeImage, 32, 64}, {musicImage, 96, 32}, {partyImage, 32, 96}};
        // Each of these pictures has its own pair of sizes, so two loaded in each other's place
        // would be noticed.
        for (const auto& o : others) {
            EXPECT_NE(o.image->id(), 0u);
            EXPECT_EQ(o.image->width(), o.width);
            EXPECT_EQ(o.image->height(), o.height);
        }
    }
    EXPECT_EQ(titles.size(), 3u);

    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    // Covers alpha as well: GL clears with alpha 1, while the fourth entry of clearColour is
    // expected to be 0.
    for (GLfloat c : clear) EXPECT_FLOAT_EQ(c, 1.0f);
    EXPECT_FLOAT_EQ(clearColour[0], 1.0f);
    EXPECT_FLOAT_EQ(clearColour[2], 1.0f);
    EXPECT_FLOAT_EQ(clearColour[3], 0.0f);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Entries 2 and 3 are width and height, which must come from DemoSettings and not from the
    // 320x240 test context.
    EXPECT_EQ(viewport[2], 200);
    EXPECT_EQ(viewport[3], 100);
    EXPECT_TRUE(glIsEnabled(GL_POINT_SMOOTH));
    EXPECT_TRUE(glIsEnabled(GL_LINE_SMOOTH));
    GLint hint = 0;
    glGetIntegerv(GL_LINE_SMOOTH_HINT, &hint);
    EXPECT_EQ(hint, GL_NICEST);
    glGetIntegerv(GL_POINT_SMOOTH_HINT, &hint);
    EXPECT_EQ(hint, GL_NICEST);
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_FLOAT_EQ(width, 1.0f);
}
