#pragma once
// The terminal a stream is shown on, if any: progress bars redraw in place only there.
#include <cstdio>

bool isTerminal(std::FILE* stream);
// The width of the terminal the stream is shown on, in columns; 0 when it is no terminal or does not
// say.
int terminalWidth(std::FILE* stream);
