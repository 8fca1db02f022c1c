// The child program of the Windows seam tests: each mode plays one kind of child the ChildProcess
// and interrupt code must cope with. It talks on its standard error, the log the tests read.
//   copy OUT0 PIPE OUT1   standard input to OUT0, then the named pipe PIPE to OUT1; exit status 3
//   sleep SECONDS         reads nothing, ends by itself much later
//   args ARG...           each argument as the C runtime split it, one "[...]" line each
//   chatter MS            numbered lines for MS milliseconds, then "last"
//   spawner               starts "sleep 60" of its own, says "grandchild PID", sleeps
//   crash                 an access violation
//   spin SECONDS          burns that much CPU time, then ends
//   interrupt-at-start-up / interrupt-in-loop
//                         sends Ctrl-Break to its own console with the interrupt handling of the
//                         program's start-up or of its frame loop in place; "no event" if none came
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "os/interrupt.h"

namespace {

std::string utf8(const wchar_t* text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string s(n > 0 ? size_t(n - 1) : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, &s[0], n, nullptr, nullptr);
    return s;
}

void say(const std::string& text) {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), text.data(), DWORD(text.size()), &written, nullptr);
}

bool copy(HANDLE from, const wchar_t* to) {
    const HANDLE out = CreateFileW(to, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE) return false;
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(from, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        DWORD put = 0;
        WriteFile(out, buffer, got, &put, nullptr);
    }
    CloseHandle(out);
    return true;
}

double cpuSeconds() {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
    const auto count = [](const FILETIME& t) { return (ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return double(count(kernel) + count(user)) * 1e-7;
}

// Ctrl-Break to every process on this one's console: the test started it with a console of its
// own, in a process group of its own (where Ctrl-C is ignored).
bool sendCtrlBreak() { return GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, 0) != 0; }

// The handlers run on a thread of their own: up to 10 s for one to act.
bool waitForInterrupt() {
    for (int i = 0; i < 1000 && !interruptRequested(); ++i) Sleep(10);
    return interruptRequested();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 100;
    const std::wstring mode = argv[1];
    if (mode == L"copy" && argc == 5) {
        if (!copy(GetStdHandle(STD_INPUT_HANDLE), argv[2])) return 50;
        const HANDLE pipe = CreateFileW(argv[3], GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (pipe == INVALID_HANDLE_VALUE) {
            say("cannot open the pipe: error " + std::to_string(GetLastError()) + "\n");
            return 51;
        }
        if (!copy(pipe, argv[4])) return 52;
        say("done\n");
        return 3;
    }
    if (mode == L"sleep" && argc == 3) {
        Sleep(DWORD(_wtoi(argv[2])) * 1000);
        return 0;
    }
    if (mode == L"args") {
        for (int i = 2; i < argc; ++i) say("[" + utf8(argv[i]) + "]\n");
        return 0;
    }
    if (mode == L"chatter" && argc == 3) {
        const ULONGLONG end = GetTickCount64() + ULONGLONG(_wtoi(argv[2]));
        for (int i = 0; GetTickCount64() < end; ++i) {
            say("line " + std::to_string(i) + "\n");
            Sleep(1);
        }
        say("last\n");
        return 0;
    }
    if (mode == L"spawner") {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        std::wstring line = L"\"" + std::wstring(argv[0]) + L"\" sleep 60";
        if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
            return 60;
        say("grandchild " + std::to_string(started.dwProcessId) + "\n");
        Sleep(60000);
        return 0;
    }
    if (mode == L"crash") {
        *static_cast<volatile int*>(nullptr) = 1;
        return 0;
    }
    if (mode == L"spin" && argc == 3) {
        const double seconds = _wtof(argv[2]);
        volatile unsigned sink = 0;
        while (cpuSeconds() < seconds)
            for (int i = 0; i < 1000000; ++i) sink = sink + unsigned(i);
        return 0;
    }
    if (mode == L"interrupt-at-start-up") {
        endAtOnceOnInterrupt("the helper's start-up");
        if (!sendCtrlBreak()) say("cannot send Ctrl-Break: error " + std::to_string(GetLastError()) + "\n");
        Sleep(10000);
        say("no event\n");
        return 7;
    }
    if (mode == L"interrupt-in-loop") {
        catchInterrupt();
        if (!sendCtrlBreak()) say("cannot send Ctrl-Break: error " + std::to_string(GetLastError()) + "\n");
        say(waitForInterrupt() ? std::string("noted ") + interruptName() + "\n" : "no event\n");
        endAsInterrupted();
        return 8;
    }
    return 101;
}
