#include "effects/dissolve/dissolve_state.h"

#include <cstddef>

#include "effects/strands/strands.h"
#include "math/random.h"  // Required for: frand, randInt
#include "math/timing.h"  // Required for: sineEnvelope

namespace {
// Never destroyed, so the boxes stay reachable through static destruction too.
std::vector<Box*>& spentBoxes() {
    static std::vector<Box*>* boxes = new std::vector<Box*>();
    return *boxes;
}
}  // namespace

void keepSpentBox(Box* box) { spentBoxes().push_back(box); }
void reserveSpentBoxes(std::size_t count) { spentBoxes().reserve(count); }
void freeSpentBoxes() {
    for (Box* box : spentBoxes()) delete box;
    std::vector<Box*>().swap(spentBoxes());
}

void sizeTraces(DissolveStateRecord& state, Strand* const* strands, int strandCount) {
    std::size_t total = 0;
    for (int s = 0; s < strandCount; ++s)
        if (strands != nullptr && strands[s] != nullptr) total += strands[s]->boxes.size();
    state.traceCapacity = int(total);
    state.traceFrom.assign(total, Vec3());
    state.traceTo.assign(total, Vec3());
    state.traceAlphaFrom.assign(total, 0.0f);
    state.traceAlphaTo.assign(total, 0.0f);
    state.traceCount = 0;
    state.detachedBoxes.reserve(total);
    reserveSpentBoxes(total);
}

bool detachBox(const DissolveSettingsRecord& settings, DissolveStateRecord& state, Strand& strand, std::size_t index) {
    if (index >= strand.boxes.size() || state.traceCount >= state.traceCapacity) return false;
    Box* box = strand.boxes[index];

    const float life = float(settings.lifeMin + frand() * (settings.lifeMax - settings.lifeMin));
    box->lifeTotal = life;
    box->lifeLeft = life;
    box->lifeRate = 1.0f;

    const Vec3* c = box->corners;
    const int t = state.traceCount;
    state.traceFrom[t] = (c[0] + c[1] + c[2] + c[3]) * 0.25f;
    state.traceTo[t] = (c[4] + c[5] + c[6] + c[7]) * 0.25f;
    state.traceAlphaFrom[t] = float(0.4 + 0.6 * frand());
    state.traceAlphaTo[t] = float(0.4 + 0.6 * frand());
    state.traceCount = t + 1;

    state.detachedBoxes.push_back(box);
    strand.boxes.erase(strand.boxes.begin() + std::ptrdiff_t(index));
    return true;
}

namespace {

void detachPass(const DissolveSettingsRecord& settings, DissolveStateRecord& state, Strand* const* strands,
                int strandCount) {
    const int picks = settings.spectrumGain > 0.3f ? 3 : 5;
    for (int s = 0; s < strandCount; ++s) {
        Strand* strand = strands[s];
        if (strand == nullptr) continue;
        // Picks come from the front half as it was before this strand's picks; a strand of 16 or more
        // loses at most 5, so the index stays inside the shrinking list and its last box stays.
        const int n = int(strand->boxes.size());
        if (n < kMinStrandBoxes) continue;
        for (int p = 0; p < picks; ++p) {
            const int i = randInt(n / 2);
            detachBox(settings, state, *strand, std::size_t(i));
        }
    }
}

}  // namespace

DissolveFrame updateDissolve(const DissolveSettingsRecord& settings, DissolveStateRecord& state, Strand* const* strands,
                             int strandCount, int shotsFirst, int shotsCount, float progress,
                             const float spectrum[kSpectrumValues]) {
    DissolveFrame frame;
    if (!state.shotChosen) {
        state.shotIndex = shotsFirst;
        state.shotChosen = true;
    }
    frame.envelope = sineEnvelope(progress, 0.0f, 1.0f, kEnvelopeGain);
    frame.loudness = spectrumLoudness(spectrum);

    // A seek back gives a negative step: the budget must be earned back, nothing is undone.
    const float dt = progress - state.lastProgress;
    frame.step = dt;
    if (settings.spectrumDrivesRate) {
        float k = settings.spectrumGain * frame.loudness + 0.8f;
        if (k > 1.3f) k = 1.3f;
        frame.step = dt * k;
    }
    state.detachBudget += frame.step;
    state.lastProgress = progress;

    if (progress > settings.startAt && !state.started) {
        state.started = true;
        state.detachBudget = 0.0f;  // what was gathered before the start is dropped
    }

    // A seek forward is worked off over the following frames rather than all at once.
    for (int pass = 0; pass < kMaxDetachPassesPerFrame && state.started && state.detachBudget > kDetachPassCost;
         ++pass) {
        if (strands != nullptr) detachPass(settings, state, strands, strandCount);
        state.detachBudget -= kDetachPassCost;
    }

    // The loudness joins the shot energy here rather than before the passes: nothing in between
    // reads it, and the cut's frand() draw still comes after the passes' draws.
    advanceCameraCut(state.shotEnergy, state.shotThreshold, state.shotIndex, shotsFirst, shotsCount, frame.loudness);
    return frame;
}

Vec3 driftOffset(const DissolveSettingsRecord& settings, const Box& box, float share) {
    const Vec3 dir = settings.useSharedDirection ? settings.sharedDirection : box.direction;
    return (dir * (1.0f - share * box.scatter)) * float(settings.driftDistance);
}
