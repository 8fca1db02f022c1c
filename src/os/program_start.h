#pragma once
// What the program does first on each system, before it reads its arguments or writes a line.
#include <string>
#include <vector>

// Connects the standard streams (a Windows program without a console of its own takes its parent's,
// so that messages and --help reach the shell it was started from), puts stdout in binary mode, and
// returns the command line's arguments in UTF-8, the program's name first.
std::vector<std::string> startProgram(int argc, char** argv);
