/*
 * Joins file names to one process-wide folder; setDataDir() affects only paths built after it.
 */
#include "shell/media_paths.h"

namespace {
std::string folder = "data";
}

void setDataDir(const std::string& dir) { folder = dir; }
const std::string& dataDir() { return folder; }

std::string mediaPath(const char* name) {
    // An empty folder gives the bare name, not "/name" at the root.
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

std::string songFileName(int songIndex) { return std::to_string(songIndex + 1) + ".mp3"; }

std::string songPath(int songIndex) { return mediaPath(songFileName(songIndex).c_str()); }
