/*
 * Adds up the playing songs into one stereo stream and remembers what each channel played, so that
 * a caller can fetch the samples being heard now rather than those just mixed. mix() advances one
 * frame counter, framesMixed_, which indexes the history rings of the channels; copyHeard() reads
 * them back from the estimated playback position. One mutex guards this state between the audio
 * callback and the other callers.
 */
#include "audio/mixer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "audio/mp3_stream.h"

namespace {
constexpr std::int64_t kHistoryMask = Mixer::kHistory - 1;
static_assert((Mixer::kHistory & kHistoryMask) == 0, "the history is indexed with a mask");
}  // namespace

Mixer::Mixer(bool live, int deviceBufferFrames)
    : live_(live),
      deviceBufferFrames_(deviceBufferFrames),
      scratch_(static_cast<std::size_t>(kBufferFrames) * 2),
      lastMix_(std::chrono::steady_clock::now()) {}

void Mixer::setDeviceBufferFrames(int frames) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Half the ring at most, so copyHeard() can still serve kHistory / 2 samples.
    deviceBufferFrames_ = std::clamp(frames, 1, kHistory / 2);
}

int Mixer::play(Mp3Stream* stream, float volume) {
    if (stream == nullptr) return -1;
    std::vector<float> history(kHistory, 0.0f);  // allocated before taking the lock
    std::lock_guard<std::mutex> lock(mutex_);
    for (int i = 0; i < kChannels; ++i) {
        Channel& c = channels_[i];
        if (c.stream != nullptr) continue;
        c.stream = stream;
        c.volume = volume;
        c.paused = false;
        c.errorTaken = false;
        // A stream that will not rewind still takes the channel, but silent and marked ended, so
        // takeDecodeError() can report on it.
        c.ended = !stream->rewind();
        c.history.swap(history);
        return i;
    }
    return -1;
}

void Mixer::stop(int channel) {
    std::vector<float> history;  // freed after the lock is released
    std::lock_guard<std::mutex> lock(mutex_);
    if (!valid(channel)) return;
    // A null stream marks the slot free. mix() takes the same lock, so it no longer reads the
    // stream once this returns.
    channels_[channel].stream = nullptr;
    channels_[channel].history.swap(history);
}

void Mixer::setVolume(int channel, float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (valid(channel)) channels_[channel].volume = volume;
}

void Mixer::setPaused(int channel, bool paused) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (valid(channel)) channels_[channel].paused = paused;
}

std::string Mixer::takeDecodeError(int channel) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!valid(channel)) return std::string();
    Channel& c = channels_[channel];
    if (!c.ended || c.errorTaken) return std::string();
    c.errorTaken = true;
    return c.stream->decodeError();
}

void Mixer::mix(float* out, int frames) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Offline callers may ask for any count; the device always asks for one buffer.
    for (int done = 0; done < frames; done += kBufferFrames) {
        // scratch_ holds one buffer, so larger requests are split: 2500 frames go as 1024, 1024
        // and 452.
        mixChunk(out + static_cast<std::ptrdiff_t>(done) * 2, std::min(kBufferFrames, frames - done));
    }
    lastMix_ = std::chrono::steady_clock::now();
}

void Mixer::mixChunk(float* out, int frames) {
    std::memset(out, 0, sizeof(float) * 2 * static_cast<std::size_t>(frames));
    for (Channel& c : channels_) {
        if (c.stream == nullptr) continue;
        float* history = c.history.data();
        int got = 0;
        if (!c.paused && !c.ended) {
            got = static_cast<int>(c.stream->read(scratch_.data(), static_cast<std::size_t>(frames)));
            if (got < frames) c.ended = true;  // the song is over: the channel stops
            const float v = c.volume;
            for (int i = 0; i < got; ++i) {
                // The history keeps the left side only, after volume, so a quieter song also gives
                // smaller samples to copyHeard().
                const float left = scratch_[2 * i] * v;
                out[2 * i] += left;
                out[2 * i + 1] += scratch_[2 * i + 1] * v;
                history[(framesMixed_ + i) & kHistoryMask] = left;
            }
        }
        // Paused or finished: nothing is heard on this channel.
        for (int i = got; i < frames; ++i) history[(framesMixed_ + i) & kHistoryMask] = 0.0f;
    }
    // Advances even when no channel plays, as it is the clock for heardFrame().
    framesMixed_ += frames;
}

std::int64_t Mixer::framesMixed() {
    std::lock_guard<std::mutex> lock(mutex_);
    return framesMixed_;
}

std::int64_t Mixer::heardFrame() {
    std::lock_guard<std::mutex> lock(mutex_);
    return heardFrameLocked();
}

std::int64_t Mixer::heardFrameLocked() const {
    if (!live_) return framesMixed_;
    // The buffer just handed over waits behind the one being played; the one being played has been
    // heard for as long as it has been since the callback.
    const double since = std::chrono::duration<double>(std::chrono::steady_clock::now() - lastMix_).count();
    // With 4096 frames mixed, a 1024-frame buffer and 10 ms gone, 441 frames are into it and the
    // result is 3513. The cap stops a late callback from pushing the position past what was mixed.
    const auto intoBuffer = static_cast<std::int64_t>(std::min(since * kRate, double(deviceBufferFrames_)));
    return std::max<std::int64_t>(0, framesMixed_ - deviceBufferFrames_ + intoBuffer);
}

bool Mixer::copyHeard(int channel, float* samples, int count) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The window can reach back count plus one device buffer from the newest frame; beyond
    // kHistory the ring has been overwritten.
    if (!valid(channel) || count > kHistory - deviceBufferFrames_) return false;
    const std::int64_t end = heardFrameLocked();
    const float* history = channels_[channel].history.data();
    for (int i = 0; i < count; ++i) {
        const std::int64_t frame = end - count + i;
        samples[i] = frame < 0 ? 0.0f : history[frame & kHistoryMask];
    }
    return true;
}
