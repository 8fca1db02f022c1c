#include "offline/range_sound.h"

#include <algorithm>
#include <vector>

#include "audio/sound.h"  // Required for: Track::play
#include "offline/offline_mix.h"
#include "offline/offline_timeline.h"
#include "platform/demo_clock.h"  // Required for: ManualClockSource, demoClock
#include "run/demo_globals.h"     // Required for: tracks
#include "run/demo_settings.h"    // Required for: DemoSettings
#include "run/run_plan.h"         // Required for: RunPlan
#include "shell/frame.h"          // Required for: soundOnlyDemoFrame, finishDemoFrame
#include "shell/media_paths.h"    // Required for: setDataDir
#include "shell/run_setup.h"      // Required for: RunSetupHooks, setUpRun

namespace {

// The run from its seed, without GL and without the effects' structures: every draw that shapes
// the time line comes before those.
void setUpWithoutGraphics(const RangeRequest& request) {
    DemoSettings.musicEnabled = request.music;
    setDataDir(request.dataDir);
    RunSetupHooks hooks;
    hooks.graphics = false;
    hooks.buildEffects = false;
    setUpRun(request.seed, hooks);
}

OfflineTimeline timelineOf(const RangeRequest& request) {
    return OfflineTimeline::make(request.fps, rangeSoundRate(), request.fromMs, request.toMs);
}

}  // namespace

int rangeSoundRate() { return Sound::kSampleRate; }
int rangeSoundChannels() { return 2; }

bool planRange(const RangeRequest& request, FrameSpan* range, std::string* error) {
    RangeRequest lengthsOnly = request;
    lengthsOnly.music = false;  // the songs are read for their lengths alone
    setUpWithoutGraphics(lengthsOnly);
    const int demoEndMs = RunPlan.effectWindow[1].endMs + RunPlan.endTailMs;
    if (request.fromMs >= 0 && request.fromMs >= demoEndMs) {
        *error = "--from " + std::to_string(request.fromMs) + " lies beyond the end of the demo (" +
                 std::to_string(demoEndMs) + " ms with this seed and these songs)";
        return false;
    }
    const OfflineTimeline timeline = timelineOf(request);
    range->first = timeline.firstFrame;
    range->end = std::min(timeline.endFrame, timeline.framesUntil(demoEndMs));
    if (range->end <= range->first) {
        *error = "no frame at " + std::to_string(request.fps) + " fps lies between --from " +
                 std::to_string(request.fromMs) + " and the end";
        return false;
    }
    return true;
}

bool mixRangeSound(const RangeRequest& request, const FrameSpan& span, const SoundSink& sink, std::string* error) {
    OfflineMix mix;
    if (!mix.start(request.music, error)) return false;
    setUpWithoutGraphics(request);
    // As a render starts its clock: the first song plays, the clock stands at 0 and moves by hand.
    if (request.music) tracks[RunPlan.currentSong].play();
    ManualClockSource manual;
    manual.ticks = 0;
    demoClock.setSource(manual.source());
    demoClock.start();

    const OfflineTimeline timeline = timelineOf(request);
    std::vector<float> sound;
    std::int64_t mixed = 0;
    bool ok = true;
    // The sound mixed before each frame, handed on where it lies in the span.
    auto mixUpTo = [&](std::int64_t until) {
        if (until <= mixed) return true;
        mix.mix(until - mixed, &sound);
        const std::int64_t from = std::max(mixed, timeline.soundBefore(span.first));
        const std::int64_t to = std::min(until, timeline.soundBefore(span.end));
        const std::int64_t start = mixed;
        mixed = until;
        if (to <= from) return true;
        return sink(sound.data() + (from - start) * mix.channels(), to - from);
    };
    std::int64_t frame = 0;
    for (;; ++frame) {
        manual.ticks = std::uint64_t(timeline.clockTicks(frame, std::int64_t(manual.ticksPerSecond)));
        if (!(ok = mixUpTo(timeline.soundBefore(frame)))) break;
        const bool ended = finishDemoFrame(soundOnlyDemoFrame());
        if (ended || frame + 1 >= span.end) break;
    }
    if (ok) ok = mixUpTo(timeline.soundBefore(frame + 1));
    mix.stop();
    if (!ok && error->empty()) *error = "the sound could not be written";
    return ok;
}
