#pragma once
// The run's time line and its sound without drawing a frame: what a render split into parts needs
// before its parts are drawn (how many frames there are to share out) and after (the sound of the
// whole, mixed once, so that no seam between parts holds a gap or a click). Both set up the run
// from its seed as a render does, without GL; the sound is the very mix a whole render writes.
#include <cstdint>
#include <functional>
#include <string>

#include "offline/render_part.h"  // Required for: FrameSpan

struct RangeRequest {
    std::uint32_t seed = 0;
    bool music = true;
    std::string dataDir;
    int fps = 60;
    int fromMs = -1;  // negative: not given
    int toMs = -1;
};

// The frames a render of the request writes. False with a one-line reason (the same a render gives)
// when --from/--to hold none.
bool planRange(const RangeRequest& request, FrameSpan* range, std::string* error);

// Mixes the sound a whole render of the request writes for `span`, handing it on a frame's worth at
// a time (interleaved floats, `frames` sound frames). Stops when sink returns false. False with a
// one-line reason.
using SoundSink = std::function<bool(const float* samples, std::int64_t frames)>;
bool mixRangeSound(const RangeRequest& request, const FrameSpan& span, const SoundSink& sink, std::string* error);

// The mixer's format: 44.1 kHz stereo.
int rangeSoundRate();
int rangeSoundChannels();
