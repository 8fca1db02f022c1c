#pragma once
// The program started under a screen saver's name (halcyone.scr): the saver's own arguments decide
// what it does (see screen_saver_arguments.h).
#include <string>
#include <vector>

#include "shell/command_line.h"

// The value startScreenSaver returns when the caller is to go on and run the demo.
constexpr int kRunTheSaver = -1;

// `arguments` are the whole command line, the program's name first. The settings dialog runs here
// and its exit status comes back. For the full-screen and preview forms the ordinary options that
// follow the form are read into *commandLine, the user's saved settings fill in what they did not
// give, and kRunTheSaver comes back. A bad command line: one line on stderr, status 2; a preview
// window that names no window: one line, status 1, and nothing is drawn anywhere.
int startScreenSaver(const std::vector<std::string>& arguments, CommandLine* commandLine);
