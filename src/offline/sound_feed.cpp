/*
 * Streams the mix of a span into an ffmpeg child as raw floats. feedRangeSound() gives
 * mixRangeSound() a callback into SoundFeed::write(), which pushes each block through the pipe in
 * short waits and keeps the reason when ffmpeg fails. The input is closed whatever the outcome,
 * and the reason is then picked from the feed or the mix.
 */
#include "offline/sound_feed.h"

#include <cerrno>
#include <cstring>

#include "os/child_process.h"  // Required for: ChildProcess
#include "os/error_tail.h"     // Required for: lastLineOf
#include "os/interrupt.h"      // Required for: interruptRequested

namespace {

// ffmpeg takes the sound as fast as it encodes it; one that takes nothing for this long is stuck.
constexpr int kStallMs = 60000;
// Also the longest a single wait delays noticing an interruption or stop.
constexpr int kWaitMs = 200;

// Writes a frame's worth at a time, without ever waiting on ffmpeg for good.
class SoundFeed {
public:
    SoundFeed(ChildProcess* child, const std::atomic<bool>& stop) : child_(child), stop_(stop) {}
    bool write(const float* samples, std::int64_t frames) {
        const char* bytes = reinterpret_cast<const char*>(samples);
        size_t left = size_t(frames) * size_t(rangeSoundChannels()) * sizeof(float);
        while (left > 0) {
            // Leaves error_ empty, by which feedRangeSound() tells a stop from an ffmpeg failure.
            if (interruptRequested() || stop_) return false;
            std::vector<bool> ready;
            const int n = child_->waitForInputs({true}, &ready, kWaitMs);
            if (n < 0) return fail(std::string("ffmpeg: ") + std::strerror(errno));
            if (n == 0) {
                // 300 empty waits of 200 ms in a row reach the limit. The count carries over from
                // one write() to the next until ffmpeg is ready again.
                if ((stalledMs_ += kWaitMs) >= kStallMs) return fail("ffmpeg took no sound for 60 s");
                continue;
            }
            stalledMs_ = 0;
            const std::int64_t w = child_->writeSome(0, bytes, left);
            if (w < 0) return fail("ffmpeg stopped early");
            // The pipe may take only part of the block; the loop goes on with the rest.
            bytes += w;
            left -= size_t(w);
        }
        return true;
    }
    const std::string& error() const { return error_; }

private:
    bool fail(const std::string& why) {
        error_ = why;
        return false;
    }
    ChildProcess* child_;
    // A reference to the caller's flag, so that a change made during the mix is seen.
    const std::atomic<bool>& stop_;
    int stalledMs_ = 0;
    std::string error_;
};

}  // namespace

// Raw floats have no header, so the format, rate and channels must be stated, and before "-i",
// where ffmpeg applies them to this input.
std::vector<std::string> mixInputArguments() {
    return {"-probesize",
            "32",
            "-analyzeduration",
            "0",
            "-f",
            "f32le",
            "-ar",
            std::to_string(rangeSoundRate()),
            "-ac",
            std::to_string(rangeSoundChannels()),
            "-i",
            "pipe:0"};
}

bool feedRangeSound(ChildProcess* child, const RangeRequest& range, const FrameSpan& span,
                    const std::atomic<bool>& stop, std::string* error) {
    SoundFeed feed(child, stop);
    std::string mixError;
    const bool mixed = mixRangeSound(
        range, span, [&feed](const float* s, std::int64_t frames) { return feed.write(s, frames); }, &mixError);
    // Without this end-of-file ffmpeg would go on waiting for more sound. It comes after a failed
    // mix too.
    child->closeInput(0);
    if (mixed) return true;
    // The feed's own reason goes first, with ffmpeg's last line on standard error to explain it.
    if (!feed.error().empty())
        *error = feed.error() + ": " + lastLineOf(child->errorTail());
    else
        *error = interruptRequested() || stop ? std::string() : mixError;
    return false;
}
