#include "os/program_start.h"

// The arguments are bytes as the shell passed them, and the streams are already connected.
std::vector<std::string> startProgram(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }
