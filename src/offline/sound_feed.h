#pragma once
// The mix of a whole render's range fed to an ffmpeg that reads it from its standard input (the join's,
// or the one that encodes the sound while the parts render).
#include <atomic>
#include <string>
#include <vector>

#include "offline/range_sound.h"  // Required for: RangeRequest, FrameSpan

class ChildProcess;

// ffmpeg's options for that input: the mix's floats, not probed (they come only as fast as they are
// mixed).
std::vector<std::string> mixInputArguments();

// Mixes the range and writes it to the child's input 0, then closes that input. False with a
// one-line reason when the mix fails, when ffmpeg stops taking the sound or takes none for a minute,
// at an interruption, and once `stop` is set (with an empty reason for the last two).
bool feedRangeSound(ChildProcess* child, const RangeRequest& range, const FrameSpan& span,
                    const std::atomic<bool>& stop, std::string* error);
