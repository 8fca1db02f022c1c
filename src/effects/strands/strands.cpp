/*
 * Builds and frees the curved chains of boxes that form effect one's structure, shaping them with
 * random draws. buildStrands first fixes the run-wide choices in shared globals, then builds the
 * strands one after another. Each strand gets a stem curve rising from near the origin, boxes
 * strung along it, and branches that start from points on that same curve. Stems and branches both
 * end in addBoxChain, which turns a curve into boxes and reads the taper globals. Draws are taken
 * in sequence, so adding or reordering one changes what later ones yield.
 */
#include "effects/strands/strands.h"

#include <cmath>

#include "math/mat3.h"          // Required for: Mat3
#include "math/random.h"        // Required for: frand, randInt
#include "math/truncated_pi.h"  // Required for: kTruncatedTwoPi
#include "math/vec3.h"          // Required for: Vec3, fromSpherical
#include "run/run_plan.h"       // Required for: RunPlan

Strand** strands = nullptr;
int strandCount = 0;
bool taperOn = false;
float taperFactor = 1.0f;
StrandBuildInfo strandBuildInfo;

namespace {
constexpr int kStrands = 8;
// A stem chain samples 40 points of its curve (39 boxes), a branch 15 (14 boxes).
constexpr int kStemChainPoints = 40;
constexpr int kBranchChainPoints = 15;
// Three start points plus the kBranchSteps that growBranch adds, so the two constants change
// together.
constexpr int kBranchControlPoints = 8;
constexpr int kBranchSteps = 5;
// Branch turn rates below this are raised to it, keeping their sign, so every branch curls.
constexpr float kMinTurnRate = 0.23f;

// Spans offset to offset + scale: randf(0.32, -0.16) lies between -0.16 and 0.16.
float randf(double scale, double offset = 0.0) { return float(frand() * scale + offset); }

// Raises |rate| to the minimum, keeping the sign. A rate of exactly zero has no sign to keep and
// takes the positive one rather than dividing zero by zero.
float atLeastMinTurn(float rate) {
    if (std::fabs(rate) >= kMinTurnRate) return rate;
    return rate < 0.0f ? -kMinTurnRate : kMinTurnRate;
}

Vec3 baseColour(bool contrastColours, float grey) {
    if (contrastColours) return randInt(2) != 0 ? Vec3(grey, grey, grey) : Vec3();
    // With v at 0.5 each channel falls between 0.45 and 0.5, so the tint stays slight.
    const float v = randf(0.5, 0.1);
    const float r = float((0.9 + 0.1 * frand()) * v);
    const float g = float((0.9 + 0.1 * frand()) * v);
    const float b = float((0.9 + 0.1 * frand()) * v);
    return Vec3(r, g, b);
}

void growBranch(Strand* strand, const CatmullRomSpline& stem, bool contrastColours) {
    CatmullRomSpline path(kBranchControlPoints);
    const Vec3 start = stem.evaluate(randf(0.6, 0.2));
    const float thickness = randf(0.45, 0.4);
    float theta = randf(kTruncatedTwoPi);
    float phi = randf(kTruncatedTwoPi);
    float dTheta = randf(0.32, -0.16);
    float dPhi = randf(0.32, -0.16);
    const float ddTheta = randf(0.3, -0.15);
    const float ddPhi = randf(0.3, -0.15);
    // The draw lies within 0.16 of zero, under the minimum, so it decides only the sign: 0.05
    // becomes 0.23. The minimum holds for the first turn; ddTheta may later carry the rate below
    // it.
    dTheta = atLeastMinTurn(dTheta);
    dPhi = atLeastMinTurn(dPhi);
    const float step = randf(8.5, 1.5);

    // Three copies of the start make the curve leave it in a short hook before heading off.
    path.addPoint(start);
    path.addPoint(start);
    path.addPoint(start);
    Vec3 q = start;
    for (int k = 0; k < kBranchSteps; ++k) {
        q = q + fromSpherical(step, theta, phi);
        path.addPoint(q);
        theta += dTheta;
        phi += dPhi;
        dTheta += ddTheta;
        dPhi += ddPhi;
    }
    addBoxChain(strand, path, kBranchChainPoints, strand->outline, contrastColours, thickness);
}

void buildStrand(int index) {
    const StrandBuildInfo& info = strandBuildInfo;
    // The second draw is taken only when outlines are allowed, and then picks one strand in four
    // on average.
    const bool outline = info.outlinesAllowed && randInt(4) == 0;
    Strand* strand = new Strand;
    strand->outline = outline;
    strands[index] = strand;

    CatmullRomSpline stem(info.pathPointCount);
    const float swayX = randf(70.0, -35.0);
    const float swayZ = randf(70.0, -35.0);
    const float jitterRadius = randf(50.0, 5.0);
    const float baseAngle = randf(kTruncatedTwoPi);
    const float baseRadius = randf(5.0);
    const Vec3 base(float(baseRadius * std::cos(double(baseAngle))), 0.0f,
                    float(baseRadius * std::sin(double(baseAngle))));
    const Vec3 top = base + Vec3(0.0f, RunPlan.structureHeight, 0.0f);

    Mat3 rotation;
    if (RunPlan.layoutVariant) {
        const float a = randf(kTruncatedTwoPi);
        const float b = randf(kTruncatedTwoPi);
        const float c = randf(kTruncatedTwoPi);
        rotation.setRotation(a, b, c);
    } else {
        const float lean = randf(0.5, -0.25);
        const float turn = randf(kTruncatedTwoPi);
        rotation.setRotation(lean, turn, 0.0f);
    }

    for (int j = 0; j < info.pathPointCount; ++j) {
        // Divides by the count, not count - 1, so the stem stops short of top: with 10 points the
        // last u is 0.9.
        const float u = float(j) / float(info.pathPointCount);
        const Vec3 jitter = randomOnSphere(randf(jitterRadius));
        Vec3 offset =
            Vec3(float(2.0 * std::cos(double(u * swayX))), 0.0f, float(2.0 * std::sin(double(u * swayZ)))) + jitter;
        // Height keeps a tenth of the jitter, so a vertical shift of 50 becomes 5 while sideways
        // shifts stay whole.
        offset.y *= 0.1f;
        const Vec3 p = base * (1.0f - u) + top * u + offset;
        stem.addPoint(p * rotation);
    }

    // The stem goes in before any branch, which gives Strand::boxes its creation order.
    addBoxChain(strand, stem, kStemChainPoints, outline, info.contrastColours, randf(0.5, 1.2));

    // 60 to 109 attempts, about half of which grow; 40 branches would make 39 + 40 * 14 = 599
    // boxes.
    const int attempts = 60 + randInt(50);
    for (int a = 0; a < attempts; ++a)
        if (randInt(2) != 0) growBranch(strand, stem, info.contrastColours);
}
}  // namespace

void buildStrands() {
    strandCount = kStrands;
    strands = new Strand*[kStrands];

    StrandBuildInfo& info = strandBuildInfo;
    info.contrastColours = randInt(4) == 0;
    taperOn = randInt(4) == 0;
    // Drawn even when taperOn is false, so the later draws do not shift with that choice.
    taperFactor = randf(1.0, 1.0);
    info.pathPointCount = 10 + randInt(8);
    info.outlinesAllowed = randInt(3) == 0;

    for (int i = 0; i < kStrands; ++i) buildStrand(i);
}

// Does nothing harmful when no build exists. Boxes already moved out of a strand are not reached
// here and must be freed by whoever holds them.
void freeStrands() {
    if (strands != nullptr) {
        for (int i = 0; i < strandCount; ++i) {
            if (strands[i] == nullptr) continue;
            for (Box* box : strands[i]->boxes) delete box;
            delete strands[i];
        }
        delete[] strands;
    }
    strands = nullptr;
    strandCount = 0;
    taperOn = false;
    taperFactor = 1.0f;
    strandBuildInfo = StrandBuildInfo();
}

void addBoxChain(Strand* strand, const CatmullRomSpline& path, int pointCount, bool outline, bool contrastColours,
                 float thickness) {
    // A single point would make last zero and the divisions below meaningless.
    if (pointCount < 2) return;
    const float grey = randf(0.3, 0.4);
    const float taper = taperOn ? taperFactor : 1.0f;
    const float last = float(pointCount - 1);

    for (int i = 0; i < pointCount - 1; ++i) {
        // A box's t1 equals the next box's t0, so neighbours share a centre point although their
        // widths differ.
        const float t0 = float(i) / last;
        const float t1 = float(i + 1) / last;
        const Vec3 p0 = path.evaluate(t0);
        const Vec3 p1 = path.evaluate(t1);
        const float halfWidth = randf(0.5, 1.0);

        // The frame takes its bearings from where the segment lies relative to the origin; a
        // segment of zero length, or one pointing at the origin, collapses to its axis instead of
        // producing NaN, because normalising the zero vector leaves it zero.
        const Vec3 d = p1 - p0;
        const Vec3 across = d.cross(p1);
        Vec3 side = across;
        side.normalize();
        Vec3 up = across.cross(d);
        up.normalize();

        Box* box = new Box;
        for (int k = 0; k < 4; ++k) {
            // Quarter turns put the four corners at up, side, -up and -side, in that order around
            // the ring.
            const float angle = float(k) * 0.25f * kTruncatedTwoPi;
            const float s = float(std::sin(double(angle))) * halfWidth * thickness;
            const float c = float(std::cos(double(angle))) * halfWidth * thickness;
            // Taper widens only the start ring: a radius of 1.8 with taper 1.5 starts at 2.7 and
            // ends at 1.8.
            box->corners[k] = p0 + side * (s * taper) + up * (c * taper);
            box->corners[k + 4] = p1 + side * s + up * c;
        }
        // Boxes appear in order along their chain, and each chain starts at 0, so branches grow
        // alongside the stem.
        box->fadeStart = t0;
        box->fadeEnd = t0 + randf(0.1);
        box->joined = false;

        Vec3 sum;
        for (const Vec3& corner : box->corners) sum += corner;
        // Normalising makes dividing by eight needless: this points from the origin towards the
        // box's centre.
        box->direction = sum;
        box->direction.normalize();
        if (!RunPlan.layoutVariant) box->direction.y = 0.0f;

        const Vec3 base = baseColour(contrastColours, grey);
        Vec3 colours[6];
        for (Vec3& colour : colours) {
            const float lift = randf(0.1);
            colour = base + Vec3(lift, lift, lift);
        }
        // Needs the corners filled in first, since the quads are made on them.
        box->makeQuads(colours, outline);
        box->scatter = randf(0.4, 0.7);
        strand->boxes.push_back(box);
    }
}
