#pragma once
// The mixer: up to kChannels songs summed with their volumes into 44.1 kHz interleaved stereo float.
// mix() runs on the audio thread (or by hand, offline); every other call comes from the frame loop.
// One mutex guards all state. mix() holds it while it decodes one buffer (tens of microseconds per
// channel, see the benchmark); the frame loop holds it only to flip a flag or copy 2048 samples, so
// neither side waits long. Opening, scanning and freeing decoders happen outside it.
//
// Each channel keeps the last kHistory samples of its left channel after its volume, indexed by the
// mixer's running frame count, so the spectrum can look at what was heard rather than what was last
// decoded. The history is cleared when a channel starts: windows before the song's start are zeros.
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class Mp3Stream;

class Mixer {
public:
    static constexpr int kChannels = 100;
    static constexpr int kRate = 44100;
    static constexpr int kBufferFrames = 1024;  // frames per device buffer
    static constexpr int kHistory = 8192;       // power of two, > spectrum window + one buffer of lag

    // live: the heard position is estimated from the wall clock between callbacks. Offline it is
    // exactly the frames mixed so far.
    explicit Mixer(bool live, int deviceBufferFrames = kBufferFrames);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // The buffer size the device actually uses (the heard position lags by one buffer).
    void setDeviceBufferFrames(int frames);

    // Starts `stream` from its beginning, unpaused, at `volume`. -1 when all channels are busy. The
    // stream must outlive the channel (stop() it first).
    int play(Mp3Stream* stream, float volume);
    void stop(int channel);
    void setVolume(int channel, float volume);
    void setPaused(int channel, bool paused);
    // The decoder's reason for stopping early, once: empty afterwards and when there is none.
    std::string takeDecodeError(int channel);

    // Adds all channels into out[0 .. 2*frames-1] (overwritten, not accumulated).
    void mix(float* interleavedStereo, int frames);

    // The kWindow samples before the heard position on the channel's left side, oldest first.
    // False when the channel is not in use.
    bool copyHeard(int channel, float* samples, int count);

    std::int64_t framesMixed();
    // Where playback is now, in frames since the device opened.
    std::int64_t heardFrame();

private:
    struct Channel {
        Mp3Stream* stream = nullptr;  // null: slot free
        float volume = 1.0f;
        bool paused = false;
        bool ended = false;
        bool errorTaken = false;
        std::vector<float> history;  // kHistory left samples after volume
    };
    std::int64_t heardFrameLocked() const;
    void mixChunk(float* out, int frames);
    bool valid(int channel) const { return channel >= 0 && channel < kChannels && channels_[channel].stream; }

    std::mutex mutex_;
    const bool live_;
    int deviceBufferFrames_;
    Channel channels_[kChannels];
    std::vector<float> scratch_;
    std::int64_t framesMixed_ = 0;
    std::chrono::steady_clock::time_point lastMix_;
};
