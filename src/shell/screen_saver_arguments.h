#pragma once
// The arguments Windows and its control panels pass a screen saver (a program named *.scr):
//   /s           run full screen
//   /p HWND      preview inside that window (also /p:HWND)
//   /c, /c:HWND  show the settings (HWND: the control panel that asked, ignored)
//   nothing      show the settings, as Explorer's "Configure" does
// "-" may stand for "/", and the letters are of any case. Anything after the saver's own form is
// left to the program's ordinary options (--data, --verbose, ...).
#include <cstdint>
#include <string>
#include <vector>

enum class ScreenSaverMode { Settings, FullScreen, Preview };

struct ScreenSaverArguments {
    ScreenSaverMode mode = ScreenSaverMode::Settings;
    std::uintptr_t previewParent = 0;  // Preview: the window to draw in
    std::vector<std::string> rest;     // the arguments after the saver's own, for the option parser
};

// Whether a program under this path is started as a screen saver: its name ends in ".scr", any case.
bool isScreenSaverProgramName(const std::string& path);

// Reads the saver's form from arguments[0] (and arguments[1] for "/p HWND"), the program's name
// not included. False with a one-line message in *error for a form it does not know or a window
// handle that is not a number (decimal, or hexadecimal with 0x).
bool parseScreenSaverArguments(const std::vector<std::string>& arguments, ScreenSaverArguments* out,
                               std::string* error);
