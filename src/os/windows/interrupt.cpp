#include "os/interrupt.h"

#include <windows.h>

#include <atomic>
#include <cstring>

// Windows has no signals for this: a console sends its processes control events (Ctrl-C,
// Ctrl-Break, its window closing), each handled on a thread of its own that the system starts in
// the process. A process that was started with Ctrl-C ignored (a job started in the background,
// or in a process group of its own) still has it ignored: the system does not call the handlers
// for it then, and nothing here changes that. A program without a console gets no events at all;
// a process ended from outside (Task Manager, a CI cancel) gets none either.

namespace {

enum class Mode { None, EndAtOnce, Note };

std::atomic<Mode> mode{Mode::None};
std::atomic<const char*> startupStage{"start-up"};
// The event noted, plus one (Ctrl-C is event 0); 0 while none has come.
std::atomic<DWORD> noted{0};
bool installed = false;

// When the console closes, the system ends the process as soon as the handler returns, and after
// about 5 s in any case: the handler holds on for this long so that the loop can finish its output
// and end the process itself.
constexpr DWORD kCloseGraceMs = 4500;

const char* eventName(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT: return "Ctrl-C";
        case CTRL_BREAK_EVENT: return "Ctrl-Break";
        case CTRL_CLOSE_EVENT: return "the console closing";
        default: return "an interrupt";
    }
}

void writeText(HANDLE h, const char* text) {
    DWORD left = DWORD(std::strlen(text));
    while (left > 0) {
        DWORD written = 0;
        if (!WriteFile(h, text, left, &written, nullptr) || written == 0) return;
        text += written;
        left -= written;
    }
}

BOOL WINAPI onConsoleEvent(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
    switch (mode.load()) {
        case Mode::EndAtOnce: {
            // Straight to the handle: the C runtime's stderr may be locked by the thread this
            // event interrupted.
            const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
            if (error != nullptr && error != INVALID_HANDLE_VALUE) {
                writeText(error, "halcyone: stopped by ");
                writeText(error, eventName(event));
                writeText(error, " during ");
                writeText(error, startupStage.load());
                writeText(error, "\n");
            }
            // What the system's own handler does for these events.
            ExitProcess(STATUS_CONTROL_C_EXIT);
        }
        case Mode::Note: {
            // The first event is the one the messages name.
            DWORD none = 0;
            noted.compare_exchange_strong(none, event + 1);
        }
            if (event == CTRL_CLOSE_EVENT) Sleep(kCloseGraceMs);
            return TRUE;
        case Mode::None: break;
    }
    return FALSE;
}

void install(Mode wanted) {
    mode = wanted;
    if (installed) return;
    installed = SetConsoleCtrlHandler(onConsoleEvent, TRUE) != 0;
}

}  // namespace

void endAtOnceOnInterrupt(const char* stage) {
    startupStage = stage;
    install(Mode::EndAtOnce);
}

void catchInterrupt() { install(Mode::Note); }

bool interruptRequested() { return noted.load() != 0; }

const char* interruptName() { return eventName(noted.load() - 1); }

// The status the system gives a console program ended by Ctrl-C or Ctrl-Break: a calling script
// tells it from a normal exit.
void endAsInterrupted() { ExitProcess(STATUS_CONTROL_C_EXIT); }

// Windows raises nothing on a write to a closed pipe: the write fails, and that is all.
void ignoreBrokenPipes() {}
