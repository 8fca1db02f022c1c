/*
 * Queries the descriptor beneath a stream; a failed query or zero columns gives width 0.
 */
#include "os/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

bool isTerminal(std::FILE* stream) { return isatty(fileno(stream)) != 0; }

int terminalWidth(std::FILE* stream) {
    winsize size{};
    if (ioctl(fileno(stream), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 0;
}
