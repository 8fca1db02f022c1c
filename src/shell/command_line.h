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

    // Endless play and the screen saver: --endless, --root (-root), --window-id ID (-window-id),
    // --sound, --max-fps N.
    bool endless = false;
    bool root = false;
    bool windowIdGiven = false;
    std::uint64_t windowId = 0;  // a native window handle: an X11 window id, a Win32 HWND
    bool sound = false;
    bool maxFpsGiven = false;
    int maxFps = 0;
    // Windows' screen saver (halcyone.scr /s): a window of the saver's own over every display, ended
    // by any key, click, mouse movement or loss of focus. Set by the saver's arguments, not an option.
    bool saverWindow = false;

    // A render split into parts and joined (offline/render_part.h, offline/join.h,
    // offline/render_jobs.h).
    int partIndex = 0;  // --part K/N: K, from 1; 0 when not given
    int partCount = 0;  // N
    std::string joinFile;                // --join OUT
    std::vector<std::string> joinParts;  // the parts named after it
    bool jobsGiven = false;
    int jobs = 0;                // --jobs N; 0 for "auto": as many as keep this machine's cores busy
    bool progressLines = false;  // --progress-lines: progress as lines for a program to read
    int threads = 0;  // --threads N: one render process's threads for drawing and encoding; 0: their own
    std::string programVersion;  // not an option: the version and commit, recorded in every part

    bool help = false;
    bool version = false;

    bool offline() const { return !renderFile.empty() || !framesDir.empty(); }
    bool join() const { return !joinFile.empty(); }
    bool listAudioDevices() const { return audioDevice == "list"; }
    // Drawing in a window another program gave (a screen saver's): no dialog, endless, silent
    // unless --sound, frames capped.
    bool saverMode() const { return root || windowIdGiven || saverWindow; }
    bool endlessPlay() const { return endless || saverMode(); }
    // Frames a second at most; 0: as the display paces them.
    int frameCap() const { return maxFpsGiven ? maxFps : saverMode() ? kSaverFrameCap : 0; }
    static constexpr int kSaverFrameCap = 30;
};

// Reads a window id as screen savers pass it: hexadecimal with 0x (XScreenSaver), else decimal
// (xsecurelock). False for anything else, and for 0, which names no window.
bool parseWindowId(const std::string& text, std::uint64_t* id);

// Fills *out from argv ("--opt value" and "--opt=value"; "--" ends the options). On a bad command
// line returns false with a one-line message in *error, which names the real cause: a mistyped
// option gets a suggestion, a flag that does nothing in the chosen mode says so. The one-dash forms
// -root and -window-id, which screen savers pass to every program they run, mean --root and
// --window-id.
bool parseCommandLine(int argc, const char* const* argv, CommandLine* out, std::string* error);
