#pragma once
// The songs mixed without an audio device, by the same mixer the real-time run hears: the frame
// code's play, pause, switch and volume calls shape it, and what has been mixed counts as heard, so
// the spectrum each frame reads is the sound at that frame's time.
#include <cstdint>
#include <string>
#include <vector>

class OfflineMix {
public:
    // With music: creates the sound system in its offline mode. Without: every mix is silence.
    bool start(bool music, std::string* error);
    // The real-time run's shutdown: the songs are released and the sound system destroyed.
    void stop();
    // Mixes the next `frames` sound frames into *out (resized to frames x channels()).
    void mix(std::int64_t frames, std::vector<float>* out);

    int sampleRate() const;
    int channels() const;

private:
    bool music_ = false;
};
