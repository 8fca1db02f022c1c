#pragma once
// The video files a render can write, by the name's extension: .mp4, .mov and .mkv hold H.264 and
// AAC, .webm holds VP9 and Opus (the only codecs that container allows).
#include <string>
#include <vector>

struct VideoContainer {
    const char* extension;  // with its dot, lower case
    // ffmpeg's output options for the picture and the sound, after "-vf vflip".
    std::vector<std::string> codecArguments;
};

// The container for the name's extension (any case), or null when there is none for it.
const VideoContainer* videoContainerFor(const std::string& path);

// ".mp4, .mov, .mkv or .webm", for messages.
std::string videoContainerList();
