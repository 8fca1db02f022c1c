#pragma once
// What was asked for on stdout (--help, --version, --print-plan, the device list) must reach it: a
// closed stdout or a full disk behind it is an error like any other, not a silent exit 0.
#include <cstdio>

// Flushes `out` and checks that everything written to it got through. Returns 0 when it did;
// otherwise prints one line on stderr ("halcyone: write error: No space left on device") and
// returns 1, the exit status to end with.
int finishOutput(std::FILE* out);
