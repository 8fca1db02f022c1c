#pragma once
// The demo's sound: one class-wide sound system (Sound) and songs (Track) that stream from mp3 files
// through our own mixer. No SDL type appears here, so the effects and the shell stay free of it.
#include <cstdint>
#include <memory>

struct TrackStream;  // decoder and channel state, private to the audio layer

class Track {
public:
    Track();
    ~Track();
    Track(const Track&) = delete;
    Track& operator=(const Track&) = delete;

    // Opens the song and learns its exact length. Works without a sound system too (the length is
    // still needed); on failure warns once on stderr and the length becomes kFallbackLengthMs.
    bool load(const char* path);
    void play();
    void setPaused(bool paused);
    void pause() { setPaused(true); }
    void release();
    unsigned getLengthMs() const { return lengthMs; }

    static constexpr unsigned kFallbackLengthMs = 60000;

    float volume = 1.0f;
    unsigned lengthMs = 0;
    std::unique_ptr<TrackStream> stream;  // null until a successful load with a sound system
    bool hasChannel = false;              // set by play()
};

class Sound {
public:
    // Throws the message text (const char*) when an instance already exists.
    static Sound* create();
    // Opens the audio device (falling back to SDL's dummy driver with a warning).
    static bool init();
    static void setVolume(Track* track, float volume);
    // values[0..count-1] = 2|X_k|/2048 of the last 2048 samples heard on the track's left channel;
    // nothing is written when the track is null or has no channel.
    static void getSpectrum(Track* track, float* values, int count);
    static void destroy();

private:
    Sound() = default;
};
