#pragma once
// Where this program was started from, to find what is installed beside it.
#include <string>

// The folder holding this program's executable, or empty when the system does not say.
std::string programFolder();
// The executable itself (to start this same program again), or empty when the system does not say.
std::string programPath();
// True when a program can be started from the path.
bool isExecutableFile(const std::string& path);
