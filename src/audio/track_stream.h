#pragma once
// What a Track owns inside the audio layer: its decoder and the mixer channel it plays on.
#include <memory>
#include <string>

#include "audio/mp3_stream.h"

struct TrackStream {
    std::string path;     // for warnings
    bool warned = false;  // one warning per song: a damaged one was already named at load
    std::unique_ptr<Mp3Stream> decoder;
    int channel = -1;               // mixer channel, -1 for none
    unsigned systemGeneration = 0;  // which sound system gave the channel (a destroyed one's are void)
};
