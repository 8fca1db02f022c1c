#pragma once
// Whether a finished video file holds a picture at all, told from its container's own index,
// without decoding anything: an MP4 or QuickTime file needs a track whose handler is "vide", a
// Matroska or WebM file a track of type 1 (video). An encoder that reports success and leaves an
// empty file, or one without a picture, is caught here.
#include <string>

// Empty when the file holds a video stream; otherwise why not, in words for a message: "it is
// empty", "it holds no video stream", or the system's reason it could not be read.
std::string whyNotAVideo(const std::string& path);
