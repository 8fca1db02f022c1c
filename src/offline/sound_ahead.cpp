/*
 * Runs an ffmpeg child that encodes a span's sound while the caller does other work. start() makes
 * the pipe, starts ffmpeg and then the thread; run() feeds the mix, waits for ffmpeg to end and
 * renames the file. whole_ and error_ are plain members written by that thread, so finish() and
 * stop() read them only after the join. stop_ is atomic because it is set while the thread runs.
 */
#include "offline/sound_ahead.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "io/ffmpeg_writer.h"    // Required for: FfmpegWriter::partialName, plainFileArgument
#include "io/video_container.h"  // Required for: soundOutputArguments
#include "offline/sound_feed.h"  // Required for: feedRangeSound, mixInputArguments
#include "os/error_tail.h"       // Required for: lastLineOf

namespace {

// After the sound has ended: MP4's second pass for its index.
constexpr int kFinishMs = 600000;
// How long ffmpeg gets to end by itself after terminate() before it is killed.
constexpr int kStopMs = 5000;

}  // namespace

// A std::thread destroyed while joinable ends the whole program, so the join must come first.
SoundAhead::~SoundAhead() { stop(); }

bool SoundAhead::start(const RangeRequest& range, const FrameSpan& span, const std::string& file, std::string* error) {
    const std::string partial = FfmpegWriter::partialName(file);
    // With -y ffmpeg overwrites a partial file left by an earlier run, and -nostdin keeps it from
    // taking commands from the input that carries the sound.
    std::vector<std::string> argv = {"ffmpeg", "-hide_banner", "-nostdin", "-nostats", "-loglevel", "error", "-y"};
    const std::vector<std::string> input = mixInputArguments();
    argv.insert(argv.end(), input.begin(), input.end());
    const std::vector<std::string> output = soundOutputArguments(file);
    argv.insert(argv.end(), output.begin(), output.end());
    argv.push_back(FfmpegWriter::plainFileArgument(partial));
    if (!child_.makeInputs(1)) {
        *error = std::string("cannot start ffmpeg for the sound: cannot make the pipe that feeds it: ") +
                 std::strerror(errno);
        return false;
    }
    const int spawned = child_.start(argv);
    if (spawned != 0) {
        *error = "cannot start ffmpeg for the sound: " +
                 (spawned == ENOENT ? std::string("not found (install ffmpeg)") : std::strerror(spawned));
        return false;
    }
    // Must be set before the thread starts, since run() commits it.
    staged_ = StagedPath(file, partial);
    thread_ = std::thread(&SoundAhead::run, this, range, span);
    return true;
}

void SoundAhead::run(RangeRequest range, FrameSpan span) {
    int code = 0;
    std::string how;
    // On an interruption error_ stays empty, which finish() passes on as it is.
    if (!feedRangeSound(&child_, range, span, stop_, &error_)) {
        child_.terminate();
        if (!child_.wait(kStopMs, &code, &how)) child_.kill();
        return;
    }
    if (!child_.wait(kFinishMs, &code, &how)) {
        child_.kill();
        error_ = "ffmpeg did not finish the sound within " + std::to_string(kFinishMs / 1000) + " s";
        return;
    }
    if (code != 0) {
        const std::string said = lastLineOf(child_.errorTail());
        error_ = "ffmpeg failed on the sound (" + how + ")" + (said.empty() ? "" : ": " + said);
        return;
    }
    // Reached only after exit status 0, so a cut-off encoding does not get the final name.
    if (!staged_.commit()) {
        error_ = "cannot move " + FfmpegWriter::partialName(staged_.path()) + " to " + staged_.path() + ": " +
                 std::strerror(errno);
        return;
    }
    whole_ = true;
}

bool SoundAhead::finish(std::string* error) {
    if (thread_.joinable()) thread_.join();
    if (!whole_) *error = error_;
    return whole_;
}

void SoundAhead::stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    // A finished file stays, even when the destructor calls this after finish().
    if (!whole_) staged_.discard();
}
