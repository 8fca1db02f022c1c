#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "effects/strands/strands.h"
#include "math/random.h"
#include "run/run_plan.h"
#include "support/strands_support.h"

namespace {
constexpr int kStemBoxes = 39;
constexpr int kBranchBoxes = 14;

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

float distance(const Vec3& a, const Vec3& b) { return float((a - b).length()); }

Vec3 ringCentre(const Box& box, int first) {
    Vec3 sum;
    for (int k = first; k < first + 4; ++k) sum += box.corners[k];
    return sum * 0.25f;
}

// Position in its chain (0-based) and the chain's length, from the box's index in the strand.
int chainIndex(size_t i) { return i < kStemBoxes ? int(i) : int((i - kStemBoxes) % kBranchBoxes); }
int chainLength(size_t i) { return i < kStemBoxes ? kStemBoxes : kBranchBoxes; }
size_t chainStart(size_t i) { return i - size_t(chainIndex(i)); }

// Colours of one chain under the contrast rule: every quad grey; the box either black or the chain's
// one grey in [0.4, 0.7), each quad lifted by less than 0.1 above its box's base.
void expectContrastChain(const Strand& strand, size_t first, size_t count) {
    float lowestGrey = 2.0f, highestGrey = -1.0f;
    for (size_t i = first; i < first + count; ++i) {
        const Box& box = *strand.boxes[i];
        const Quad* quads[6] = {box.lid.get(),      box.faces[0].get(), box.faces[1].get(),
                                box.faces[2].get(), box.faces[3].get(), box.faces[4].get()};
        float boxLow = 2.0f, boxHigh = -1.0f;
        for (const Quad* q : quads) {
            EXPECT_EQ(q->colour.x, q->colour.y);
            EXPECT_EQ(q->colour.y, q->colour.z);
            boxLow = std::min(boxLow, q->colour.x);
            boxHigh = std::max(boxHigh, q->colour.x);
        }
        EXPECT_LT(boxHigh - boxLow, 0.1f + 1e-6f);
        if (boxHigh < 0.1f + 1e-6f) continue;  // black box
        EXPECT_GE(boxLow, 0.4f - 1e-6f);
        lowestGrey = std::min(lowestGrey, boxLow);
        highestGrey = std::max(highestGrey, boxHigh);
    }
    if (highestGrey >= 0.0f) {
        EXPECT_LT(highestGrey - lowestGrey, 0.1f + 1e-6f) << "two greys in one chain";
    }
}

void expectTintedGrey(const Box& box) {
    const Quad* quads[6] = {box.lid.get(),      box.faces[0].get(), box.faces[1].get(),
                            box.faces[2].get(), box.faces[3].get(), box.faces[4].get()};
    for (const Quad* q : quads) {
        const Vec3& c = q->colour;
        const float lo = std::min({c.x, c.y, c.z}), hi = std::max({c.x, c.y, c.z});
        EXPECT_GE(lo, 0.09f - 1e-6f);
        EXPECT_LT(hi, 0.7f + 1e-6f);
        // The tint scales each channel of the base by 0.9..1, so the channels differ by at most a
        // tenth of a base below 0.6; the lift is the same for all three.
        EXPECT_LE(hi - lo, 0.06f + 1e-6f);
    }
}

// Every property a box of a finished structure must have, whatever the seed.
void expectBox(const Strand& strand, size_t i, bool radial) {
    const Box& box = *strand.boxes[i];
    const int k = chainIndex(i);
    EXPECT_EQ(box.fadeStart, float(k) / float(chainLength(i))) << "box " << i;
    EXPECT_GE(box.fadeEnd, box.fadeStart);
    EXPECT_LT(box.fadeEnd, box.fadeStart + 0.1f + 1e-6f);
    EXPECT_FALSE(box.joined);
    EXPECT_GE(box.scatter, 0.7f);
    EXPECT_LE(box.scatter, 1.1f);
    for (const Vec3& c : box.corners) ASSERT_TRUE(finite(c)) << "box " << i;

    const double length = box.direction.length();
    if (radial) {
        EXPECT_TRUE(std::fabs(length - 1.0) < 1e-5 || length == 0.0) << length;
    } else {
        EXPECT_EQ(box.direction.y, 0.0f);
        EXPECT_LE(length, 1.0 + 1e-6);
    }

    // Lid and faces stand on the box's own corners, in the fixed order, with the strand's outline.
    const int expected[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 4, 5, 1}, {3, 7, 6, 2}, {1, 5, 6, 2}, {0, 4, 7, 3}};
    const Quad* quads[6] = {box.lid.get(),      box.faces[0].get(), box.faces[1].get(),
                            box.faces[2].get(), box.faces[3].get(), box.faces[4].get()};
    for (int q = 0; q < 6; ++q) {
        ASSERT_NE(quads[q], nullptr);
        for (int c = 0; c < 4; ++c) EXPECT_EQ(quads[q]->corners[c], &box.corners[expected[q][c]]);
        EXPECT_EQ(quads[q]->outline, strand.outline);
        EXPECT_TRUE(finite(quads[q]->normal));
    }
}

void expectRings(const Box& box) {
    // Opposite ring corners span the ring's full diagonal.
    const float start = distance(box.corners[0], box.corners[2]);
    const float end = distance(box.corners[4], box.corners[6]);
    if (end < 1e-3f) return;  // collapsed segment
    const float factor = taperOn ? taperFactor : 1.0f;
    EXPECT_NEAR(start / end, factor, 1e-3f);
}
}  // namespace

TEST(Strands, StructureHoldsOverManySeedsInBothLayouts) {
    std::set<int> pointCounts;
    int contrastRuns = 0, taperRuns = 0, outlineAllowedRuns = 0, outlineStrands = 0;
    long branches = 0, strandsSeen = 0;
    for (int layout = 0; layout < 2; ++layout) {
        for (std::uint32_t seed = 1; seed <= 40; ++seed) {
            const bool radial = layout == 1;
            const float height = 100.0f + 3.7f * float(seed);
            buildStrandsForTest(seed * 7919u, radial, height);
            SCOPED_TRACE(testing::Message() << "seed " << seed * 7919u << " radial " << radial);
            ASSERT_EQ(strandCount, 8);
            ASSERT_NE(strands, nullptr);

            const StrandBuildInfo& info = strandBuildInfo;
            EXPECT_GE(info.pathPointCount, 10);
            EXPECT_LE(info.pathPointCount, 17);
            pointCounts.insert(info.pathPointCount);
            EXPECT_GE(taperFactor, 1.0f);
            EXPECT_LE(taperFactor, 2.0f);
            contrastRuns += info.contrastColours;
            taperRuns += taperOn;
            outlineAllowedRuns += info.outlinesAllowed;

            for (int s = 0; s < strandCount; ++s) {
                const Strand& strand = *strands[s];
                ++strandsSeen;
                outlineStrands += strand.outline;
                if (!info.outlinesAllowed) {
                    EXPECT_FALSE(strand.outline);
                }
                ASSERT_GE(strand.boxes.size(), size_t(kStemBoxes));
                const size_t branchBoxes = strand.boxes.size() - kStemBoxes;
                EXPECT_EQ(branchBoxes % kBranchBoxes, 0u);
                EXPECT_LE(branchBoxes / kBranchBoxes, 109u);
                branches += long(branchBoxes / kBranchBoxes);

                for (size_t i = 0; i < strand.boxes.size(); ++i) {
                    expectBox(strand, i, radial);
                    expectRings(*strand.boxes[i]);
                    if (!info.contrastColours) expectTintedGrey(*strand.boxes[i]);
                    if (info.contrastColours && chainIndex(i) == 0)
                        expectContrastChain(strand, chainStart(i), size_t(chainLength(i)));
                }

                // Upright stems rise from the ground to near the structure's height and stray
                // sideways by no more than sway, jitter and a lean of a quarter radian allow.
                if (!radial) {
                    const Vec3 foot = ringCentre(*strand.boxes[0], 0);
                    const Vec3 tip = ringCentre(*strand.boxes[kStemBoxes - 1], 4);
                    EXPECT_LT(std::fabs(foot.y), 0.25f * height);
                    EXPECT_GT(tip.y, 0.5f * height);
                    EXPECT_LT(tip.y, 1.1f * height);
                    for (int i = 0; i < kStemBoxes; ++i) {
                        const Vec3 c = ringCentre(*strand.boxes[size_t(i)], 4);
                        EXPECT_LT(std::hypot(c.x, c.z), 0.26f * height + 60.0f);
                    }
                }
            }
        }
    }
    releaseStrands();
    // Every stem length occurs, and each per-run choice was seen both ways.
    EXPECT_EQ(pointCounts.size(), 8u);
    EXPECT_GT(contrastRuns, 0);
    EXPECT_LT(contrastRuns, 80);
    EXPECT_GT(taperRuns, 0);
    EXPECT_LT(taperRuns, 80);
    EXPECT_GT(outlineAllowedRuns, 0);
    EXPECT_LT(outlineAllowedRuns, 80);
    EXPECT_GT(outlineStrands, 0);
    // Half of 60..109 attempts grow a branch: about 42 a strand.
    const double mean = double(branches) / double(strandsSeen);
    EXPECT_GT(mean, 38.0);
    EXPECT_LT(mean, 46.0);
}

TEST(Strands, BranchesStartWithAShortHook) {
    // A branch's first two boxes swing out behind its start S and stay within 0.074 of the first
    // step (at most 10 units long); the branch then heads the other way.
    buildStrandsForTest(4242u, false, 180.0f);
    int seen = 0;
    for (int s = 0; s < strandCount; ++s) {
        const Strand& strand = *strands[s];
        for (size_t first = kStemBoxes; first < strand.boxes.size(); first += kBranchBoxes) {
            const Vec3 start = ringCentre(*strand.boxes[first], 0);
            const Vec3 hookA = ringCentre(*strand.boxes[first], 4) - start;
            const Vec3 hookB = ringCentre(*strand.boxes[first + 1], 4) - start;
            const Vec3 onward = ringCentre(*strand.boxes[first + 4], 4) - start;
            EXPECT_LE(hookA.length(), 0.74 + 1e-3);
            EXPECT_LE(hookB.length(), 0.74 + 1e-3);
            EXPECT_LT(hookB.x * onward.x + hookB.y * onward.y + hookB.z * onward.z, 0.0f);
            ++seen;
        }
    }
    EXPECT_GT(seen, 100);
    releaseStrands();
}

TEST(Strands, DegenerateSegmentsCollapseWithoutNaN) {
    RunPlan.layoutVariant = false;
    taperOn = true;
    taperFactor = 1.5f;
    seedRandom(77);
    seedRandInt(77);
    Strand strand;

    // A curve that stands still (zero segments) and one that runs straight out from the origin
    // (every segment parallel to its end point).
    CatmullRomSpline still(4);
    for (int i = 0; i < 4; ++i) still.addPoint(Vec3(5, 6, 7));
    CatmullRomSpline radial(4);
    for (int i = 0; i < 4; ++i) radial.addPoint(Vec3(0, float(i), 0));

    struct Case {
        const CatmullRomSpline* path;
        int pointCount;
    } cases[] = {{&still, 5}, {&radial, 4}};
    for (const Case& c : cases) {
        const size_t before = strand.boxes.size();
        addBoxChain(&strand, *c.path, c.pointCount, false, false, 1.0f);
        ASSERT_EQ(strand.boxes.size(), before + size_t(c.pointCount - 1));
        for (size_t i = before; i < strand.boxes.size(); ++i) {
            const Box& box = *strand.boxes[i];
            const float t0 = float(i - before) / float(c.pointCount - 1);
            const float t1 = float(i - before + 1) / float(c.pointCount - 1);
            const Vec3 p0 = c.path->evaluate(t0), p1 = c.path->evaluate(t1);
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(distance(box.corners[k], p0), 0.0f);
                EXPECT_EQ(distance(box.corners[k + 4], p1), 0.0f);
            }
            EXPECT_TRUE(finite(box.direction));
            EXPECT_TRUE(finite(box.faces[0]->normal));
            EXPECT_EQ(box.faces[1]->normal.length(), 0.0);
        }
    }

    // Fewer than two points make no box; two make one covering the whole curve.
    const size_t before = strand.boxes.size();
    addBoxChain(&strand, radial, 1, false, false, 1.0f);
    EXPECT_EQ(strand.boxes.size(), before);
    addBoxChain(&strand, radial, 2, false, false, 1.0f);
    ASSERT_EQ(strand.boxes.size(), before + 1);
    EXPECT_EQ(strand.boxes.back()->fadeStart, 0.0f);

    for (Box* box : strand.boxes) delete box;
}
