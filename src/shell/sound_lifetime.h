#pragma once
// The sound system's start and end, one way for the real-time run and the offline render: the
// start creates it and opens the audio device (or, offline, the mixer alone); the end pauses the
// song that plays, releases both songs and destroys it. Each caller words its own failure.
#include <string>

enum class SoundOutput { Device, Offline };

enum class SoundStart {
    Started,
    NotCreated,  // Sound::create() threw; the reason is its text
    NotStarted,  // the device (or the offline mixer) did not start
};

// deviceName: the output device to play through (Device only); empty for the system's default.
SoundStart startSound(SoundOutput output, std::string* reason, const std::string& deviceName = std::string());
void stopSound();
