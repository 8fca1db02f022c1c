#pragma once
// The program's flags. With none the program behaves as designed: setup dialog, then the demo.
#include <cstdint>
#include <string>
#include <vector>

struct CommandLine {
    bool showDialog = true;
    bool fullscreenGiven = false;
    bool fullscreen = true;
    bool resolutionGiven = false;
    int width = 1024;
    int height = 768;
    bool fsaaGiven = false;
    int fsaaSamples = 4;
    bool noMusic = false;
    bool seedGiven = false;
    std::uint32_t seed = 0;
    bool dataGiven = false;
    std::string dataDir = "data";  // --data, or the folder the media search settles on
    bool verbose = false;
    std::string audioDevice;  // --audio-device: a device name, "list", or empty for the default

    bool printPlan = false;
    std::string renderFile;  // --render FILE.mp4
    std::string framesDir;   // --frames DIR
    bool fpsGiven = false;
    int fps = 60;
    bool sizeGiven = false;
    int outWidth = 0;
    int outHeight = 0;
    bool fromGiven = false;
    int fromMs = 0;
    bool toGiven = false;
    int toMs = 0;

    // A render split into parts and joined (offline/render_part.h, offline/join.h,
    // offline/render_jobs.h).
    int partIndex = 0;  // --part K/N: K, from 1; 0 when not given
    int partCount = 0;  // N
    std::string joinFile;                // --join OUT
    std::vector<std::string> joinParts;  // the parts named after it
    bool jobsGiven = false;
    int jobs = 0;                // --jobs N; 0 for "auto": as many as keep this machine's cores busy
    bool progressLines = false;  // --progress-lines: progress as lines for a program to read
    std::string programVersion;  // not an option: the version and commit, recorded in every part

    bool help = false;
    bool version = false;

    bool offline() const { return !renderFile.empty() || !framesDir.empty(); }
    bool join() const { return !joinFile.empty(); }
    bool listAudioDevices() const { return audioDevice == "list"; }
};

// Fills *out from argv ("--opt value" and "--opt=value"; "--" ends the options). On a bad command
// line returns false with a one-line message in *error, which names the real cause: a mistyped
// option gets a suggestion, a flag that does nothing in the chosen mode says so.
bool parseCommandLine(int argc, const char* const* argv, CommandLine* out, std::string* error);
