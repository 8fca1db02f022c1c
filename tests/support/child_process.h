#pragma once
// Runs a program from an argument vector (no shell), collecting its stdout and stderr, with a time
// limit after which it is killed.
#include <string>
#include <vector>

struct ChildResult {
    bool started = false;
    bool timedOut = false;
    int exitCode = -1;  // -1 when it did not exit normally
    std::string out;
    std::string err;
};

// extraEnvironment: "NAME=value" entries added to (or replacing in) the current environment.
ChildResult runChild(const std::vector<std::string>& argv, double timeoutSeconds = 60.0,
                     const std::vector<std::string>& extraEnvironment = {});
