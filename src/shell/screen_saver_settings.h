#pragma once
// The screen saver's own settings, kept per user in a small INI file (screensaver.ini in the user's
// settings folder) that the settings dialog writes and the full-screen and preview runs read:
//   [Halcyone]
//   sound=0          play the songs (1) or follow them silently (0)
//   fsaa=4           anti-aliasing samples: 0, 2 or 4
//   max-fps=30       frame cap, 1 to 240 frames per second
#include <string>

struct ScreenSaverSettings {
    bool sound = false;
    int fsaaSamples = 4;
    int maxFps = 30;
};

bool operator==(const ScreenSaverSettings& a, const ScreenSaverSettings& b);

constexpr int kMinSaverFps = 1;
constexpr int kMaxSaverFps = 240;

// Reads the file's text. Lines are "key=value", "[section]", comments after ';' or '#', or blank;
// spaces around keys and values and CR line ends are allowed; keys of other sections or unknown
// to this version are passed over. A malformed line or a value out of range: false with a
// one-line reason naming the line, and *out left at the defaults.
bool parseScreenSaverSettings(const std::string& text, ScreenSaverSettings* out, std::string* error);

// The file's text for these settings (CRLF line ends, as Windows tools write them).
std::string formatScreenSaverSettings(const ScreenSaverSettings& settings);

// The settings in the user's file. No file yet: the defaults, silently. A file that cannot be read
// or does not parse: the defaults, with a one-line warning in *warning that names the file.
ScreenSaverSettings loadScreenSaverSettings(const std::string& path, std::string* warning);

// Writes the file whole or not at all: under a temporary name beside it, renamed over it once
// complete, so that a crash or a full disk never leaves half a file for the next run. Makes the
// folder when it is missing. False with a one-line reason.
bool saveScreenSaverSettings(const std::string& path, const ScreenSaverSettings& settings, std::string* error);

// Where the user's file is: screensaver.ini in the user's settings folder; empty when the system
// names no such folder.
std::string userScreenSaverSettingsPath();
