/*
 * Brings the global soundSystem up in two steps, create then init, and takes it down with both
 * songs released before the system is destroyed.
 */
#include "shell/sound_lifetime.h"

#include <exception>

#include "audio/sound.h"       // Required for: Sound, Track
#include "run/demo_globals.h"  // Required for: soundSystem, tracks
#include "run/run_plan.h"      // Required for: RunPlan.currentSong

SoundStart startSound(SoundOutput output, std::string* reason, const std::string& deviceName) {
    try {
        soundSystem = Sound::create();
    } catch (const char* message) {
        *reason = message;
        return SoundStart::NotCreated;
    } catch (const std::exception& e) {
        *reason = e.what();
        return SoundStart::NotCreated;
    }
    // On NotStarted soundSystem stays set; offline, *reason is left untouched.
    const bool started = output == SoundOutput::Device ? Sound::init(deviceName, reason) : Sound::initOffline();
    return started ? SoundStart::Started : SoundStart::NotStarted;
}

void stopSound() {
    // Needs RunPlan.currentSong to be a valid index into tracks.
    tracks[RunPlan.currentSong].pause();
    tracks[0].release();
    tracks[1].release();
    Sound::destroy();
    soundSystem = nullptr;
}
