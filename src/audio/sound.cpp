// Placeholder until the sound layer lands: no device, fallback lengths.
#include "audio/sound.h"

struct TrackStream {};

Track::Track() = default;
Track::~Track() = default;
bool Track::load(const char*) {
    lengthMs = kFallbackLengthMs;
    return false;
}
void Track::play() {}
void Track::setPaused(bool) {}
void Track::release() {}
Sound* Sound::create() { return new Sound(); }
bool Sound::init() { return true; }
void Sound::setVolume(Track* track, float volume) {
    if (track != nullptr) track->volume = volume;
}
void Sound::getSpectrum(Track*, float*, int) {}
void Sound::destroy() {}
