#include "offline/offline_mix.h"

#include "audio/sound.h"
#include "run/demo_globals.h"

bool OfflineMix::start(bool music, std::string* error) {
    music_ = music;
    if (!music) return true;
    try {
        soundSystem = Sound::create();
    } catch (const char* message) {
        *error = message;
        return false;
    }
    if (!Sound::initOffline()) {
        *error = "cannot start the sound mixer";
        return false;
    }
    return true;
}

void OfflineMix::mix(std::int64_t frames, std::vector<float>* out) {
    out->assign(size_t(frames) * size_t(channels()), 0.0f);
    if (music_ && frames > 0) Sound::mixOffline(out->data(), int(frames));
}

int OfflineMix::sampleRate() const { return Sound::kSampleRate; }
int OfflineMix::channels() const { return 2; }
