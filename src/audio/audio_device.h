#pragma once
// The SDL audio device that pulls buffers from the mixer: 44.1 kHz stereo float, 1024-frame buffers.
// When no real device opens, SDL's dummy driver takes its place (SDL never picks it by itself), so
// the mixer, and with it the spectrum, keeps time with the music all the same.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Mixer;

class AudioDevice {
public:
    // Starts pulling from `mixer` at once. Null with a reason when not even the dummy driver opens.
    // A fallback to the dummy driver prints one warning line on stderr.
    static std::unique_ptr<AudioDevice> open(Mixer& mixer, std::string* reason);
    // The same through the output device SDL calls `name`; no stand-in when it will not open, since
    // the viewer asked for that one.
    static std::unique_ptr<AudioDevice> open(Mixer& mixer, const std::string& name, std::string* reason);
    // The output devices the audio driver offers, by the names open() takes. False with a reason
    // when the audio system does not start.
    static bool outputNames(std::vector<std::string>* names, std::string* driver, std::string* reason);
    ~AudioDevice();  // stops the callback before returning
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    int bufferFrames() const { return bufferFrames_; }
    const std::string& driver() const { return driver_; }

private:
    AudioDevice() = default;
    std::uint32_t id_ = 0;
    bool viaSubsystem_ = false;  // SDL_InitSubSystem succeeded: quit it the same way
    int bufferFrames_ = 0;
    std::string driver_;
};
