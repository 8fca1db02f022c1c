#pragma once
// Runs the program under test from a test: its path comes from the test target's HALCYONE_BINARY,
// and a command is put together from pieces (the common arguments plus each case's own).
#include <string>
#include <vector>

#include "support/running_program.h"

// Long enough for a render through ffmpeg on a loaded machine.
inline constexpr int kProgramTimeoutMs = 240000;

inline ProgramResult halcyone(std::vector<std::string> args, const std::vector<std::string>& environment = {}) {
    args.insert(args.begin(), HALCYONE_BINARY);
    return runProgram(args, kProgramTimeoutMs, environment);
}

inline std::vector<std::string> plus(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
