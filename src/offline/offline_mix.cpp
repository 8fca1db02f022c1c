/*
 * Forwards to the sound system only when start() was asked for music; otherwise mix() yields
 * silence and stop() does nothing.
 */
#include "offline/offline_mix.h"

#include "audio/sound.h"           // Required for: Sound, kSampleRate
#include "shell/sound_lifetime.h"  // Required for: startSound, stopSound

bool OfflineMix::start(bool music, std::string* error) {
    music_ = music;
    if (!music) return true;
    std::string reason;
    switch (startSound(SoundOutput::Offline, &reason)) {
        case SoundStart::Started: return true;
        case SoundStart::NotCreated: *error = reason; return false;
        case SoundStart::NotStarted: *error = "cannot start the sound mixer"; return false;
    }
    // Reached only if startSound() returns a value outside the cases above.
    return false;
}

void OfflineMix::stop() {
    if (music_) stopSound();
}

void OfflineMix::mix(std::int64_t frames, std::vector<float>* out) {
    // Sized and zeroed before the mixer gets the pointer: 100 frames make 200 floats, already
    // silent without music.
    out->assign(size_t(frames) * size_t(channels()), 0.0f);
    if (music_ && frames > 0) Sound::mixOffline(out->data(), int(frames));
}

int OfflineMix::sampleRate() const { return Sound::kSampleRate; }
int OfflineMix::channels() const { return 2; }
