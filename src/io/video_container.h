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

// The same for a video without sound, to be joined with others into one (a part of a render): the
// sound's options left out, and in MP4 and QuickTime files a time base that is a multiple of the
// frame rate, so that the joined parts' durations add up to the frame exactly (the default keeps
// milliseconds, which drift by a fraction of a frame at every seam).
std::vector<std::string> videoOnlyOutputArguments(const std::string& path, int height, int fps);

// ffmpeg's options for the sound alone in the container for this name (a join adds the sound to
// video copied as it stands), and the file's own options.
std::vector<std::string> soundOutputArguments(const std::string& path);

// The file's own options alone, for a file whose streams are all copied as they stand.
std::vector<std::string> muxerOutputArguments(const std::string& path);

// The codec ffprobe names for the picture of the container for this name: "h264" or "vp9".
std::string videoCodecName(const std::string& path);
