#pragma once
// What ffprobe says about a media file's streams, and PNG files read back, for the tests of the
// offline renderer's output.
#include <map>
#include <string>
#include <vector>

using StreamInfo = std::map<std::string, std::string>;

// One entry per stream, with codec_type, codec_name, width, height, nb_frames, r_frame_rate,
// duration, sample_rate, channels, pix_fmt and the colour tags (color_space, color_transfer,
// color_primaries, color_range) as ffprobe prints them. Empty when ffprobe fails.
std::vector<StreamInfo> probeStreams(const std::string& path);
// The first stream of that type ("video", "audio"), or an empty map.
StreamInfo streamOfType(const std::vector<StreamInfo>& streams, const std::string& type);

struct PngPicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;  // rows top-down
};
bool readPng(const std::string& path, PngPicture* picture);
