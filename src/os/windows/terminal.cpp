#include "os/terminal.h"

#include <windows.h>

#include <io.h>

namespace {

// A console: the C runtime's _isatty() also says yes for any character device, the null device
// included, where redrawing a line in place means nothing.
HANDLE consoleOf(std::FILE* stream) {
    const int fd = _fileno(stream);
    if (fd < 0 || !_isatty(fd)) return INVALID_HANDLE_VALUE;
    const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    DWORD mode = 0;
    return h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode) ? h : INVALID_HANDLE_VALUE;
}

}  // namespace

bool isTerminal(std::FILE* stream) { return consoleOf(stream) != INVALID_HANDLE_VALUE; }

int terminalWidth(std::FILE* stream) {
    const HANDLE h = consoleOf(stream);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (h == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(h, &info)) return 0;
    // The visible window, not the buffer, which is often far wider than what shows.
    const int width = info.srWindow.Right - info.srWindow.Left + 1;
    return width > 0 ? width : 0;
}
