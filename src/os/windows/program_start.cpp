#include "os/program_start.h"

#include <windows.h>
// shellapi.h needs windows.h's types first.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>

#include "os/windows/utf16.h"

namespace {

// True when the stream was handed to us (a file or a pipe from the shell's redirection); a program
// started from a console with nothing redirected has no handle at all.
bool connected(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

std::vector<std::string> startProgram(int argc, char** argv) {
    // A GUI program gets no console, so that none opens when it is started from Explorer. Started
    // from cmd or PowerShell it writes to theirs; what the shell redirected stays redirected.
    // Attached even when both streams are redirected: Ctrl-C and Ctrl-Break reach a program through
    // its console alone.
    const bool out = connected(STD_OUTPUT_HANDLE), err = connected(STD_ERROR_HANDLE);
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!out && std::freopen("CONOUT$", "w", stdout) != nullptr) std::setvbuf(stdout, nullptr, _IOLBF, 4096);
        if (!err && std::freopen("CONOUT$", "w", stderr) != nullptr) std::setvbuf(stderr, nullptr, _IONBF, 0);
    }
    // --print-plan's JSON and the messages are the same bytes as on Linux: no "\r\n".
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);

    // The C runtime's argv is in the ANSI code page, which cannot hold every name; the wide command
    // line can.
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(narrowed(wide[i]));
    LocalFree(wide);
    return arguments;
}
