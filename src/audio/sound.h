#pragma once
// The demo's sound: one class-wide sound system (Sound) and songs (Track) that stream from mp3 files
// through our own mixer. No SDL type appears here, so the effects and the shell stay free of it.
//
// Underneath: libmpg123 decodes each song while it plays (44.1 kHz stereo float whatever the file
// holds), a mixer of kChannels channels sums them with their volumes, and an SDL audio callback pulls
// 1024-frame buffers from it. All calls here come from the one frame-loop thread.
#include <cstdint>
#include <memory>
#include <string>

struct TrackStream;  // decoder and channel state, private to the audio layer

class Track {
public:
    Track();
    ~Track();  // releases the decoder, like release()
    Track(const Track&) = delete;
    Track& operator=(const Track&) = delete;

    // Opens the song and learns its exact length (the whole file is scanned once). With a running
    // sound system the song is then ready to play and the result is true. Without one (music off)
    // the file is only read for its length and the result is false, as nothing can play.
    // A file that cannot be opened or decoded (missing, empty, not an mp3) gives false, one warning
    // line on stderr naming the file and the reason, and a length of kFallbackLengthMs. A file that
    // decodes only in part (cut short, damaged) warns once and plays what decodes, with that length.
    bool load(const char* path);
    // Starts the song from its beginning on a free channel at the stored volume, unpaused. Playing
    // again restarts it. Nothing without a sound system or a loaded song.
    void play();
    void setPaused(bool paused);  // nothing until play() gave the track a channel
    void pause() { setPaused(true); }
    // Stops the channel and frees the decoder; the length stays.
    void release();
    unsigned getLengthMs() const { return lengthMs; }

    static constexpr unsigned kFallbackLengthMs = 60000;

    float volume = 1.0f;  // the last value given to Sound::setVolume
    unsigned lengthMs = 0;
    std::unique_ptr<TrackStream> stream;  // null until a successful load with a sound system
    bool hasChannel = false;              // set by play(), cleared by release()
};

class Sound {
public:
    static constexpr int kSampleRate = 44100;  // of the mix, interleaved stereo float
    static constexpr int kChannels = 100;      // songs that can play at once

    // Throws the message text (const char*) "One instance of class Sound allready running" when an
    // instance exists, "Sound::create(): Memory allocation error" when it cannot be allocated.
    static Sound* create();
    // Opens the audio device and starts the mixer. When no device opens, SDL's dummy driver stands
    // in (one warning line on stderr) so the spectrum still follows the music. False only when not
    // even that works. True at once when a sound system already runs.
    static bool init();
    // The same through the named output device, with no stand-in when that one will not open.
    static bool init(const std::string& deviceName);
    // The same again, but the reason for a failure goes to *reason instead of stderr, for a caller
    // that words the one line itself.
    static bool init(const std::string& deviceName, std::string* reason);
    // Nothing for a null track. Otherwise stores the volume in the track and applies it to the
    // track's channel, if any (clamped to [0, 1] there; NaN counts as 0).
    static void setVolume(Track* track, float volume);
    // values[0..min(count,1024)-1] = 2|X_k|/2048, k = 0.., of the last 2048 samples heard on the
    // track's left channel after its volume (rectangular window; zeros before the song's start and
    // while paused). Nothing is written when the track is null or has no channel (music off, song
    // not loaded, never played).
    static void getSpectrum(Track* track, float* values, int count);
    // Closes the device and the mixer (tracks keep their decoders until release()), then deletes
    // the instance. A new create() succeeds afterwards.
    static void destroy();

    // Offline rendering: a sound system with no device, for writing the demo to a file. Use it in
    // place of init(). The mixer then advances only through mixOffline(), which mixes exactly as the
    // device callback would, and "heard" is exactly the frames mixed so far: after mixing up to a
    // picture's time, getSpectrum() gives the same values on every run, to the bit.
    // False when a sound system already runs.
    static bool initOffline();
    // The next `frames` frames of the mix into interleavedStereo[0 .. 2*frames-1]. Zeros when no
    // offline sound system runs (music off, or a live device owns the mixer).
    static void mixOffline(float* interleavedStereo, int frames);
    // Frames mixed since init() or initOffline(); 0 without a sound system.
    static std::int64_t framesMixed();
    // From now on a song's fault is named once in this process, however often the song is read
    // again (a render in parts reads the songs for its length and again for its sound).
    static void nameEachFaultOnce();

private:
    Sound() = default;
};
