/*
 * Checks how boxes are detached from hand-built strands and what happens to them afterwards. Each
 * `updateDissolve` call turns the progress since the previous call into credit, and once the start
 * is passed the credit pays for passes that move boxes from the strands into `detachedBoxes`,
 * leaving one trace per box. `walkDetachedBoxes` then spends the boxes' lives and drops the
 * used-up ones from that list. `sizeTraces` has to run before the first update that is to take
 * boxes, because its capacity limits how many can go. The tests follow the books through steady
 * clocks, seeks and loud or silent music, and the last one repeats this on the real structure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "effects/dissolve/dissolve_state.h"
#include "math/random.h"
#include "support/hand_built_strands.h"
#include "support/strands_support.h"

namespace {

// Fixed settings instead of drawn ones, so each test states what it depends on.
DissolveSettingsRecord plainSettings() {
    DissolveSettingsRecord s;
    s.startAt = 0.05f;
    s.driftDistance = 180;
    s.lifeMin = 0.1f;
    s.lifeMax = 0.2f;
    // With this off the step factor k is 1, so credit equals progress and the tests can count
    // passes by hand. Fields not set here keep the record's defaults.
    s.spectrumDrivesRate = false;
    s.spectrumGain = 0.5f;  // three picks per strand and pass
    s.detachedVisible = true;
    return s;
}

// `state` carries over from one `frame` call to the next within a test, so each call's step
// depends on the progress handed in before it.
class DissolveUpdate : public ::testing::Test {
protected:
    // Both random sources are seeded so that picks and lives repeat from run to run. The spectrum
    // has no initializer of its own; filling it here makes silence the default.
    void SetUp() override {
        seedRandom(12345);
        seedRandInt(12345);
        std::fill(std::begin(spectrum), std::end(spectrum), 0.0f);
    }

    DissolveFrame frame(float progress) {
        // The shot range starts at 4 and holds 3 shots, so `shotIndex` moves through 4, 5 and 6.
        return updateDissolve(settings, state, structure.strands(), structure.count(), 4, 3, progress, spectrum);
    }
    // Frames from..to in even steps, the way a steady clock would hand them in.
    void run(float from, float to, int frames) {
        // Both ends are included, which makes frames + 1 calls. The first call steps from the last
        // progress seen to `from`; only the later ones have the even step.
        for (int i = 0; i <= frames; ++i) frame(from + (to - from) * float(i) / float(frames));
    }
    // Counts the boxes now in the list. It equals the total ever taken only while no walk has
    // removed a spent one.
    int taken() const { return int(state.detachedBoxes.size()); }

    DissolveSettingsRecord settings = plainSettings();
    DissolveStateRecord state;
    HandBuiltStrands structure;
    float spectrum[kSpectrumValues];
};

}  // namespace

TEST_F(DissolveUpdate, TracesAreSizedToEveryBoxOfTheStructure) {
    structure.addStrand(39);
    structure.addStrand(0);
    structure.addStrand(53);
    // 39 + 0 + 53 = 92: the empty strand adds nothing and does no harm.
    sizeTraces(state, structure.strands(), structure.count());
    EXPECT_EQ(state.traceCapacity, 92);
    EXPECT_EQ(state.traceFrom.size(), 92u);
    EXPECT_EQ(state.traceTo.size(), 92u);
    EXPECT_EQ(state.traceAlphaFrom.size(), 92u);
    EXPECT_EQ(state.traceAlphaTo.size(), 92u);
    EXPECT_EQ(state.traceCount, 0);
    EXPECT_GE(state.detachedBoxes.capacity(), 92u);

    // No structure at all, a null pointer with a count of 0, must give a capacity of 0.
    DissolveStateRecord empty;
    sizeTraces(empty, nullptr, 0);
    EXPECT_EQ(empty.traceCapacity, 0);
}

TEST_F(DissolveUpdate, NothingIsTakenBeforeTheStartAndTheEarlierCreditIsDropped) {
    structure.addStrand(200);
    sizeTraces(state, structure.strands(), structure.count());
    settings.spectrumDrivesRate = true;
    std::fill(std::begin(spectrum), std::end(spectrum), 5.0f);  // as loud as it gets

    // The start is a strict bound: progress equal to `startAt` does not start yet. By then the
    // credit is about 0.05 * 1.3 = 0.065.
    run(0.0f, settings.startAt, 40);  // up to and including startAt itself
    EXPECT_FALSE(state.started);
    EXPECT_EQ(taken(), 0);
    EXPECT_GT(state.detachBudget, 0.05f);  // credit gathered at k = 1.3

    // The first frame past the start zeroes the budget. Kept, the 0.065 would pay for 13 passes of
    // 0.005 at once.
    frame(settings.startAt + 0.001f);
    EXPECT_TRUE(state.started);
    EXPECT_EQ(state.detachBudget, 0.0f);
    EXPECT_EQ(taken(), 0);
}

TEST_F(DissolveUpdate, StepIsScaledByLoudnessWithinItsBounds) {
    structure.addStrand(200);
    sizeTraces(state, structure.strands(), structure.count());
    // The single frame at 0.1 lies before this start, so the budget still holds the whole scaled
    // step when it is checked.
    settings.startAt = 0.5f;  // only gather credit
    const struct {
        bool drives;
        float value;  // in each of the 1024 bands
        float k;
    } cases[] = {
        {false, 0.01f, 1.0f},
        {true, 0.0f, 0.8f},             // silence
        {true, 0.1f / 1023.0f, 0.85f},  // S = 0.1, gain 0.5
        {true, 1.0f, 1.3f},             // capped
    };
    // While the music drives the rate, k is 0.8 + loudness * gain, at most 1.3. For the third case
    // that is 0.8 + 0.1 * 0.5 = 0.85. The first case is loud enough to reach the cap, yet must
    // give 1 because the music does not drive it.
    for (const auto& c : cases) {
        // A fresh state puts the last progress back to 0, so each case steps by the full 0.1.
        state = DissolveStateRecord();
        settings.spectrumDrivesRate = c.drives;
        std::fill(std::begin(spectrum), std::end(spectrum), c.value);
        const DissolveFrame f = frame(0.1f);
        EXPECT_NEAR(f.step, 0.1f * c.k, 1e-6f);
        EXPECT_NEAR(state.detachBudget, 0.1f * c.k, 1e-6f);
        EXPECT_EQ(state.lastProgress, 0.1f);
    }
}

TEST_F(DissolveUpdate, LoudnessLeavesOutTheLastBandAndFeedsTheCameraCuts) {
    spectrum[0] = 30.0f;
    spectrum[1022] = 30.0f;
    spectrum[1023] = 1000.0f;  // never heard
    // 60 stays below the first threshold of 70, so the energy is kept and no cut happens.
    DissolveFrame f = frame(0.0f);
    EXPECT_FLOAT_EQ(f.loudness, 60.0f);
    EXPECT_EQ(state.shotIndex, 4);  // the first shot of the range, on the first frame
    EXPECT_FLOAT_EQ(state.shotEnergy, 60.0f);
    // The cut takes the old threshold off the energy, 120 - 70 = 50, and a new threshold is drawn
    // between 100 and 250.
    frame(0.001f);  // 120 > 70: cut, the surplus carries over
    EXPECT_EQ(state.shotIndex, 5);
    EXPECT_FLOAT_EQ(state.shotEnergy, 50.0f);
    EXPECT_GE(state.shotThreshold, 100.0f);
    EXPECT_LE(state.shotThreshold, 250.0f);

    // One cut per frame at most, and after the last shot of the range back to its first.
    std::fill(std::begin(spectrum), std::end(spectrum), 1.0f);  // 1023 a frame
    // 1023 a frame exceeds even the largest threshold, so every frame cuts. The surplus grows, but
    // it must not cause a second cut in the same frame.
    std::vector<int> shots;
    for (int i = 0; i < 4; ++i) {
        frame(0.002f + 0.001f * float(i));
        shots.push_back(state.shotIndex);
    }
    EXPECT_EQ(shots, (std::vector<int>{6, 4, 5, 6}));
}

TEST_F(DissolveUpdate, SilenceNeverCutsTheCamera) {
    // The threshold is redrawn only at a cut, so without one it must still be the initial 70 at
    // the end.
    for (int i = 0; i < 200; ++i) frame(0.005f * float(i));
    EXPECT_EQ(state.shotIndex, 4);
    EXPECT_EQ(state.shotEnergy, 0.0f);
    EXPECT_EQ(state.shotThreshold, 70.0f);
}

TEST_F(DissolveUpdate, EnvelopeRisesAndFallsWithTheWindow) {
    // The closed ends and the full middle are compared exactly; only the point on the rise gets a
    // tolerance.
    EXPECT_EQ(frame(0.0f).envelope, 0.0f);
    EXPECT_NEAR(frame(0.02f).envelope, 0.37f, 0.01f);
    EXPECT_EQ(frame(0.5f).envelope, 1.0f);
    EXPECT_EQ(frame(1.0f).envelope, 0.0f);
}

TEST_F(DissolveUpdate, ASeekForwardIsWorkedOffAtThreePassesAFrame) {
    structure.addStrand(400);
    sizeTraces(state, structure.strands(), structure.count());
    frame(0.06f);  // started, credit dropped
    ASSERT_TRUE(state.started);
    ASSERT_EQ(taken(), 0);

    // 0.1013 of credit pays for 20 passes of 0.005; three picks per pass.
    std::vector<int> perFrame;
    // The odd 0.0013 keeps the credit clear of a pass boundary, so rounding cannot turn 20 passes
    // into 19 or 21.
    const float at = 0.06f + 0.1013f;
    for (int i = 0; i < 9; ++i) {
        const int before = taken();
        // The progress stays the same, so only the first of these frames adds credit and the
        // others work off what is left.
        frame(at);
        perFrame.push_back(taken() - before);
    }
    // Three passes of three picks make 9 boxes a frame. Six frames use 18 of the 20 passes, the
    // seventh takes the last two for 6 boxes, and the remaining 0.0013 is less than a pass costs.
    EXPECT_EQ(perFrame, (std::vector<int>{9, 9, 9, 9, 9, 9, 6, 0, 0}));
    EXPECT_NEAR(state.detachBudget, 0.0013f, 1e-5f);
}

TEST_F(DissolveUpdate, ASeekBackPutsTheBudgetInDebtAndGivesLifeButReturnsNothing) {
    Strand* strand = structure.addStrand(400);
    sizeTraces(state, structure.strands(), structure.count());
    // No walk runs here, so no life is spent and `taken` still counts every box detached.
    run(0.06f, 0.3f, 48);  // 0.005 of progress a frame: one pass each
    const int takenBefore = taken();
    ASSERT_GT(takenBefore, 0);
    const std::size_t standing = strand->boxes.size();
    std::vector<float> lifeBefore;
    for (Box* box : state.detachedBoxes) lifeBefore.push_back(box->lifeLeft);

    // Progress falls from 0.3 to 0.1, and the budget goes down by the same 0.2.
    const DissolveFrame back = frame(0.1f);
    EXPECT_FLOAT_EQ(back.step, -0.2f);
    EXPECT_LT(state.detachBudget, 0.0f);
    EXPECT_EQ(taken(), takenBefore);
    EXPECT_EQ(strand->boxes.size(), standing);
    EXPECT_TRUE(state.started);

    std::vector<float> shares;
    // A negative step adds life. Total lives are 0.2 at most, so gaining 0.2 lifts each share of
    // life left above 1.
    walkDetachedBoxes(state.detachedBoxes, back.step, [&](Box*, float share) { shares.push_back(share); });
    ASSERT_EQ(int(shares.size()), takenBefore);  // nothing is spent by gaining life
    for (int i = 0; i < takenBefore; ++i) {
        EXPECT_NEAR(state.detachedBoxes[i]->lifeLeft, lifeBefore[i] + 0.2f, 1e-5f);
        EXPECT_GT(shares[i], 1.0f);  // capped by the drawing, not here
    }

    // The debt is earned back before anything more is taken.
    run(0.1f, 0.25f, 30);
    // The run earns 0.15 against a debt of about 0.2, so the budget is still negative at its end.
    EXPECT_EQ(taken(), takenBefore);
    EXPECT_EQ(strand->boxes.size(), standing);
}

TEST_F(DissolveUpdate, ThinStrandsKeepTheirBoxesAndNoStrandLosesItsLastBox) {
    // sizes around the threshold, a long one, an empty one; fewer picks with a low gain
    const int sizes[] = {0, 15, 16, 17, 31, 300};
    for (float gain : {0.5f, 0.25f}) {
        SCOPED_TRACE(gain);
        // Updates remove boxes from the strands, so each gain needs a new set.
        HandBuiltStrands local;
        for (int n : sizes) local.addStrand(n);
        std::vector<Box*> lastBoxes;
        std::set<Box*> everyBox;
        for (int s = 0; s < local.count(); ++s) {
            const auto& boxes = local.strand(s).boxes;
            // The empty strand 0 has no last box, which is why strand s is later looked up at s -
            // 1.
            if (!boxes.empty()) lastBoxes.push_back(boxes.back());
            everyBox.insert(boxes.begin(), boxes.end());
        }
        DissolveStateRecord st;
        sizeTraces(st, local.strands(), local.count());
        settings.spectrumGain = gain;
        // The lower gain gives more picks per strand and pass: 5 at 0.25 against 3 at 0.5.
        const int picks = gain > 0.3f ? 3 : 5;
        std::set<Box*> ever;
        for (int i = 0; i <= 2000; ++i) {
            updateDissolve(settings, st, local.strands(), local.count(), 0, 1, float(i) / 2000.0f, spectrum);
            // Taken boxes are recorded before the walk, since the walk may drop them from the
            // list.
            for (Box* b : st.detachedBoxes) ever.insert(b);
            walkDetachedBoxes(st.detachedBoxes, 1.0f / 2000.0f, [](Box*, float) {});
        }
        EXPECT_EQ(local.strand(0).boxes.size(), 0u);
        EXPECT_EQ(local.strand(1).boxes.size(), 15u);
        // The size of 16 is tested once per pass, not per pick: a strand of 16 gives up all its
        // picks, ending at 13 or 11, and is then too thin for another pass. The strand of 15 is
        // never touched.
        EXPECT_EQ(local.strand(2).boxes.size(), std::size_t(16 - picks));
        EXPECT_EQ(local.strand(3).boxes.size(), std::size_t(17 - picks));
        EXPECT_LT(local.strand(5).boxes.size(), 16u);
        for (int s = 1; s < local.count(); ++s)
            EXPECT_EQ(local.strand(s).boxes.back(), lastBoxes[s - 1]) << "strand " << s;

        // Every box is either standing or was taken, exactly once, with one trace each.
        const int standing = local.totalBoxes();
        EXPECT_EQ(int(ever.size()) + standing, int(everyBox.size()));
        // The set holds a box once however often it is taken, so a second taking would push the
        // trace count above its size.
        EXPECT_EQ(st.traceCount, int(ever.size()));
        EXPECT_LE(st.traceCount, st.traceCapacity);
        for (int s = 0; s < local.count(); ++s)
            for (Box* b : local.strand(s).boxes) EXPECT_EQ(ever.count(b), 0u);
    }
}

TEST_F(DissolveUpdate, EachTakenBoxLeavesOneTraceThroughItsRingCentres) {
    Strand* strand = structure.addStrand(60, Vec3(10.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f));
    sizeTraces(state, structure.strands(), structure.count());
    // A copy, because the update removes entries from the strand's own list.
    const std::vector<Box*> original = strand->boxes;
    run(0.06f, 0.1f, 8);  // lives of 0.1 or more: nothing spent yet
    ASSERT_GT(taken(), 0);
    ASSERT_EQ(state.traceCount, taken());
    for (int i = 0; i < state.traceCount; ++i) {
        // Trace i belongs to detached box i only as long as no walk has removed an entry; traces
        // stay when their boxes are spent.
        const Box* box = state.detachedBoxes[i];
        // The position in the creation order gives the expected z: box 7 runs from z = 7 to z = 8.
        // A box that is not found yields 60 and stops at the assertion below.
        const int at = int(std::find(original.begin(), original.end(), box) - original.begin());
        ASSERT_LT(at, 60);
        EXPECT_FLOAT_EQ(state.traceFrom[i].x, 10.0f);
        EXPECT_FLOAT_EQ(state.traceFrom[i].z, float(at));
        EXPECT_FLOAT_EQ(state.traceTo[i].z, float(at + 1));
        EXPECT_NEAR(state.traceFrom[i].y, 0.0f, 1e-6f);
        EXPECT_GE(state.traceAlphaFrom[i], 0.4f);
        EXPECT_LE(state.traceAlphaFrom[i], 1.0f + 1e-6f);
        EXPECT_GE(state.traceAlphaTo[i], 0.4f);
        EXPECT_LE(state.traceAlphaTo[i], 1.0f + 1e-6f);
        EXPECT_EQ(box->lifeTotal, box->lifeLeft) << "no life is spent before the walk";
        EXPECT_GE(box->lifeTotal, settings.lifeMin);
        EXPECT_LE(box->lifeTotal, settings.lifeMax + 1e-6f);
        EXPECT_EQ(box->lifeRate, 1.0f);
    }
    // The standing boxes keep their creation order.
    std::vector<Box*> expected;
    for (Box* b : original)
        if (std::find(state.detachedBoxes.begin(), state.detachedBoxes.end(), b) == state.detachedBoxes.end())
            expected.push_back(b);
    EXPECT_EQ(strand->boxes, expected);
}

TEST_F(DissolveUpdate, NoBoxIsTakenWithoutARoomForItsTrace) {
    // Boxes added to a strand after the set-up have no trace slot; they stay where they are.
    Strand* strand = structure.addStrand(20);
    sizeTraces(state, structure.strands(), structure.count());
    HandBuiltStrands later;
    Strand* extra = later.addStrand(200);
    // Only pointers are copied, so `later` has to stay in scope while the strand uses them. The
    // strand now lists 220 boxes against 20 trace slots.
    strand->boxes.insert(strand->boxes.begin(), extra->boxes.begin(), extra->boxes.end());
    run(0.06f, 1.0f, 400);
    // The run earns credit for well over a hundred passes, so it is the trace capacity that ends
    // the taking, not the budget.
    EXPECT_EQ(state.traceCount, 20);
    EXPECT_EQ(taken() + int(strand->boxes.size()), 220) << "nothing lost or duplicated";
}

TEST(DissolveWalk, VisitsEveryEntryOnceAlsoAfterARemovedOne) {
    // Lives left before a step of 0.1; entries at or below 0.1 are spent by it.
    const struct {
        std::vector<float> lives;
        std::vector<int> kept;
    } cases[] = {
        {{0.5f, 0.05f, 0.5f}, {0, 2}}, {{0.5f, 0.05f, 0.08f, 0.5f}, {0, 3}},  // two spent in a row
        {{0.05f, 0.5f, 0.5f}, {1, 2}}, {{0.5f, 0.5f, 0.1f}, {0, 1}},         {{0.1f, 0.05f}, {}}, {{}, {}},
    };
    for (const auto& c : cases) {
        // Keeps the boxes alive after the walk drops their pointers, because their lives are still
        // read at the end.
        std::vector<std::unique_ptr<Box>> owned;
        std::vector<Box*> list;
        for (float life : c.lives) {
            owned.push_back(std::make_unique<Box>());
            // With a total of 1 the share passed to the callback equals the life left.
            owned.back()->lifeTotal = 1.0f;
            owned.back()->lifeLeft = life;
            owned.back()->lifeRate = 1.0f;
            list.push_back(owned.back().get());
        }
        std::vector<Box*> visited;
        walkDetachedBoxes(list, 0.1f, [&](Box* b, float share) {
            visited.push_back(b);
            EXPECT_FLOAT_EQ(share, b->lifeLeft);
        });
        std::vector<Box*> expected;
        for (int k : c.kept) expected.push_back(owned[k].get());
        // Spent boxes leave the list without a call to the callback, so the visited boxes and the
        // remaining list are the same.
        EXPECT_EQ(visited, expected);
        EXPECT_EQ(list, expected);
        // The removed boxes are checked too. An entry skipped after a removal would have lost
        // nothing, and one walked twice would have lost 0.2.
        for (std::size_t i = 0; i < owned.size(); ++i)
            EXPECT_FLOAT_EQ(owned[i]->lifeLeft, c.lives[i] - 0.1f) << "each life spent once";
    }
}

TEST(DissolveDrift, StartsNearTheStructureAndEndsAtTheFullDistance) {
    DissolveSettingsRecord s = plainSettings();
    Box box;
    box.direction = Vec3(0.0f, 0.0f, 1.0f);
    box.scatter = 0.7f;
    // The offset is the direction times distance * (1 - share * scatter): 1 - 1 * 0.7 leaves 0.3
    // of 180, or 54. At a share of 0 the scatter drops out and the box is at the full 180.
    EXPECT_NEAR(driftOffset(s, box, 1.0f).z, 0.3f * 180.0f, 1e-3f);
    EXPECT_NEAR(driftOffset(s, box, 0.0f).z, 180.0f, 1e-3f);
    box.scatter = 1.1f;
    // A scatter above 1 starts the box slightly behind its place, here at -18.
    EXPECT_NEAR(driftOffset(s, box, 1.0f).z, -0.1f * 180.0f, 1e-3f);
    s.useSharedDirection = true;
    s.sharedDirection = Vec3(1.0f, 0.0f, 0.0f);
    // The shared direction replaces the box's own instead of adding to it, so z must be exactly 0.
    // Along x it is 1 - 0.5 * 1.1 = 0.45 of the distance.
    const Vec3 shared = driftOffset(s, box, 0.5f);
    EXPECT_NEAR(shared.x, 0.45f * 180.0f, 1e-3f);
    EXPECT_EQ(shared.z, 0.0f);
}

TEST(DissolveOnTheRealStructure, AWholeWindowKeepsEveryBoxAccountedFor) {
    // Effect one's own builder, then effect two's drawn settings, through a two-minute song at 60
    // frames per second with a seek back and a seek forward on the way.
    for (const auto& run : {std::pair<std::uint32_t, bool>{11u, false}, {977u, true}}) {
        SCOPED_TRACE(run.first);
        buildStrandsForTest(run.first, run.second, 180.0f);
        // Collected before anything is detached: a spent box is in neither a strand nor the
        // detached list, and this is then the only way left to reach and delete it.
        std::vector<Box*> all;
        std::vector<Box*> lastBoxes;
        for (int s = 0; s < strandCount; ++s) {
            all.insert(all.end(), strands[s]->boxes.begin(), strands[s]->boxes.end());
            lastBoxes.push_back(strands[s]->boxes.back());
        }
        const DissolveSettingsRecord settings = drawDissolveSettings();
        DissolveStateRecord state;
        sizeTraces(state, strands, strandCount);
        ASSERT_EQ(state.traceCapacity, int(all.size()));

        float spectrum[kSpectrumValues];
        std::vector<float> clock;
        for (int f = 0; f <= 7200; ++f) clock.push_back(float(f) / 7200.0f);
        // The insertion goes in before frame 3000, at about 0.417. The clock falls to 0.2, holds
        // for a frame, jumps to 0.9 and then drops back to 0.417, so there is a second step
        // backwards after the jump.
        clock.insert(clock.begin() + 3000, {0.2f, 0.2f, 0.9f});  // seek back, then far forward
        std::set<Box*> taken;
        for (std::size_t f = 0; f < clock.size(); ++f) {
            // The values average 6 * 0.0004, which makes a loudness of about 2.5 a frame, so the
            // camera cuts now and then as well.
            for (int i = 0; i < kSpectrumValues; ++i) spectrum[i] = float((f * 7 + i) % 13) * 0.0004f;
            const DissolveFrame frame = updateDissolve(settings, state, strands, strandCount, 0, 2, clock[f], spectrum);
            taken.insert(state.detachedBoxes.begin(), state.detachedBoxes.end());
            // Lives are spent by the frame's own step, which includes the loudness factor and is
            // negative on a seek back.
            walkDetachedBoxes(state.detachedBoxes, frame.step, [](Box*, float) {});
        }
        int standing = 0;
        for (int s = 0; s < strandCount; ++s) {
            standing += int(strands[s]->boxes.size());
            EXPECT_EQ(strands[s]->boxes.back(), lastBoxes[s]);
        }
        EXPECT_GT(state.traceCount, int(all.size()) / 2);
        EXPECT_EQ(state.traceCount, int(taken.size()));
        // Together with the trace count above, this shows that no box was lost or taken twice,
        // whatever settings were drawn.
        EXPECT_EQ(standing + int(taken.size()), int(all.size()));
        EXPECT_LE(state.traceCount, state.traceCapacity);

        // The demo never frees its structure; the test does, boxes taken or not.
        for (Box* box : all) delete box;
        // The boxes are already deleted, so the lists are emptied before `releaseStrands` to leave
        // no dangling pointers in them.
        for (int s = 0; s < strandCount; ++s) strands[s]->boxes.clear();
        releaseStrands();
    }
}
