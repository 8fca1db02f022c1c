#pragma once
// The video files a render can write, by the name's extension: .mp4, .mov and .mkv hold H.264 and
// AAC, .webm holds VP9 and Opus (the only codecs that container allows). MP4 and QuickTime files
// keep their index (the moov box) before the data, so that playback over a network starts before
// the whole file has arrived, which video sites ask of an upload.
#include <string>
#include <vector>

struct VideoContainer {
    const char* extension;  // with its dot, lower case
    // ffmpeg's output options for the picture and the sound, after the picture's filter.
    std::vector<std::string> codecArguments;
    // ffmpeg's options for the file itself.
    std::vector<std::string> muxerArguments;
};

// The container for the name's extension (any case), or null when there is none for it.
const VideoContainer* videoContainerFor(const std::string& path);

// ffmpeg's output options for a video `height` rows high written to the path: the picture's filter
// and colour tags (io/video_colour.h), the codecs and the file's own options. A name without a
// container of its own gets MP4's.
std::vector<std::string> videoOutputArguments(const std::string& path, int height);

// ".mp4, .mov, .mkv or .webm", for messages.
std::string videoContainerList();
