#include "os/interrupt.h"

#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstring>

namespace {
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

volatile sig_atomic_t noted = 0;
const char* volatile startupStage = "start-up";

const char* signalName(int number) {
    switch (number) {
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        case SIGHUP: return "SIGHUP";
        default: return "a signal";
    }
}
// The process that installed the handlers: a child forked without exec (SDL shows its message
// boxes from one) inherits them, and must end quietly rather than print a second line.
volatile pid_t owner = 0;
// A signal ignored when the program started stays ignored: nohup's SIGHUP, or SIGINT for a job
// that a script started in the background.
bool ignoredAtStart[3] = {};
bool startChecked = false;

// Only async-signal-safe calls from here on: write(), signal(), raise().
void writeText(const char* text) {
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t w = write(STDERR_FILENO, text, left);
        if (w <= 0) return;
        text += w;
        left -= size_t(w);
    }
}

void onSignalAtStartup(int number) {
    if (getpid() != owner) {
        signal(number, SIG_DFL);
        raise(number);
        return;
    }
    writeText("halcyone: stopped by ");
    writeText(signalName(number));
    writeText(" during ");
    writeText(startupStage);
    writeText("\n");
    signal(number, SIG_DFL);
    raise(number);
}

void onSignalInLoop(int number) {
    if (getpid() != owner) {
        signal(number, SIG_DFL);
        raise(number);
        return;
    }
    noted = number;
}

// Runs in a copy of this process made by fork() (posix_spawn runs no such handlers, so programs we
// start are not touched). SDL shows its message boxes from such a copy and waits for it; a signal
// that ends us there would leave the copy, and its box, on screen for good. The copy ends with the
// process that made it instead, and at once when that one is gone already.
volatile pid_t forking = 0;  // the process calling fork(), as the copy sees it
void noteForkingProcess() { forking = getpid(); }
void endForkedCopyWithItsParent() {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != forking) _exit(1);
}

void install(void (*handler)(int)) {
    if (!startChecked) {
        startChecked = true;
        pthread_atfork(noteForkingProcess, nullptr, endForkedCopyWithItsParent);
        for (int i = 0; i < 3; ++i) {
            struct sigaction current = {};
            ignoredAtStart[i] = sigaction(kSignals[i], nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
        }
    }
    owner = getpid();
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (int number : kSignals) sigaddset(&action.sa_mask, number);
    action.sa_flags = 0;
    for (int i = 0; i < 3; ++i)
        if (!ignoredAtStart[i]) sigaction(kSignals[i], &action, nullptr);
}
}  // namespace

void endAtOnceOnInterrupt(const char* stage) {
    startupStage = stage;
    install(onSignalAtStartup);
}

void catchInterrupt() { install(onSignalInLoop); }

bool interruptRequested() { return noted != 0; }

const char* interruptName() { return signalName(noted); }

void endAsInterrupted() {
    const int number = noted != 0 ? int(noted) : SIGINT;
    signal(number, SIG_DFL);
    raise(number);
}

void ignoreBrokenPipes() { signal(SIGPIPE, SIG_IGN); }
