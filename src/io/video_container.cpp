#include "io/video_container.h"

#include <cctype>

#include "io/video_colour.h"

namespace {

// H.264 that every player takes. The encoder shares the machine with the renderer: veryfast costs
// half of what fast does per frame, at the same quality setting.
const std::vector<std::string> kH264Aac = {"-c:v", "libx264", "-preset", "veryfast", "-crf",
                                           "18",   "-c:a",    "aac",     "-b:a",     "192k"};

// VP9 at constant quality; the "good" deadline at cpu-used 5 keeps the encoder from becoming the
// bottleneck. Opus runs at 48 kHz: ffmpeg resamples the mix for it.
const std::vector<std::string> kVp9Opus = {"-c:v",      "libvpx-vp9", "-crf",      "31",  "-b:v",    "0",
                                           "-deadline", "good",       "-cpu-used", "5",   "-row-mt", "1",
                                           "-c:a",      "libopus",    "-b:a",      "160k"};

// The index before the data: ffmpeg writes it at the end and then moves it up, a second pass over
// the file once the render is done.
const std::vector<std::string> kFastStart = {"-movflags", "+faststart"};

const VideoContainer kContainers[] = {
    {".mp4", kH264Aac, kFastStart},
    {".mov", kH264Aac, kFastStart},
    {".mkv", kH264Aac, {}},
    {".webm", kVp9Opus, {}},
};

std::string lowerExtension(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string extension = path.substr(dot);
    for (char& ch : extension) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return extension;
}

}  // namespace

const VideoContainer* videoContainerFor(const std::string& path) {
    const std::string extension = lowerExtension(path);
    for (const VideoContainer& container : kContainers)
        if (extension == container.extension) return &container;
    return nullptr;
}

std::vector<std::string> videoOutputArguments(const std::string& path, int height) {
    const VideoContainer* container = videoContainerFor(path);
    if (container == nullptr) container = videoContainerFor(".mp4");
    std::vector<std::string> a = pictureArguments(height);
    a.insert(a.end(), container->codecArguments.begin(), container->codecArguments.end());
    a.insert(a.end(), container->muxerArguments.begin(), container->muxerArguments.end());
    return a;
}

std::string videoContainerList() {
    std::string list;
    const size_t count = sizeof kContainers / sizeof kContainers[0];
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) list += i + 1 == count ? " or " : ", ";
        list += kContainers[i].extension;
    }
    return list;
}

namespace {

const VideoContainer& containerOrMp4(const std::string& path) {
    const VideoContainer* container = videoContainerFor(path);
    return container != nullptr ? *container : *videoContainerFor(".mp4");
}

// The codec options for the picture ("-c:v ...") or for the sound ("-c:a ..."), which follow it.
std::vector<std::string> codecArgumentsOf(const VideoContainer& container, bool sound) {
    const std::vector<std::string>& all = container.codecArguments;
    size_t soundStart = all.size();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == "-c:a") soundStart = i;
    return sound ? std::vector<std::string>(all.begin() + std::ptrdiff_t(soundStart), all.end())
                 : std::vector<std::string>(all.begin(), all.begin() + std::ptrdiff_t(soundStart));
}

}  // namespace

std::vector<std::string> videoOnlyOutputArguments(const std::string& path, int height, int fps) {
    const VideoContainer& container = containerOrMp4(path);
    std::vector<std::string> a = pictureArguments(height);
    const std::vector<std::string> picture = codecArgumentsOf(container, false);
    a.insert(a.end(), picture.begin(), picture.end());
    a.push_back("-an");
    a.insert(a.end(), container.muxerArguments.begin(), container.muxerArguments.end());
    const std::string extension = container.extension;
    if (extension == ".mp4" || extension == ".mov") {
        a.push_back("-movie_timescale");
        a.push_back(std::to_string(fps * 1000));
    }
    return a;
}

std::vector<std::string> soundOutputArguments(const std::string& path) {
    const VideoContainer& container = containerOrMp4(path);
    std::vector<std::string> a = codecArgumentsOf(container, true);
    a.insert(a.end(), container.muxerArguments.begin(), container.muxerArguments.end());
    return a;
}

std::vector<std::string> muxerOutputArguments(const std::string& path) { return containerOrMp4(path).muxerArguments; }

std::string videoCodecName(const std::string& path) {
    const std::vector<std::string> picture = codecArgumentsOf(containerOrMp4(path), false);
    return picture.size() >= 2 && picture[1] == "libvpx-vp9" ? "vp9" : "h264";
}
