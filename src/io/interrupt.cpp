/*
 * The signal handler only sets a flag, since little else is async-signal-safe; callers poll it and
 * can later end the process by SIGINT's default action.
 */
#include "io/interrupt.h"

#include <signal.h>

namespace {
volatile sig_atomic_t interrupted = 0;

void onInterrupt(int) { interrupted = 1; }
}  // namespace

void catchInterrupt() {
    struct sigaction action = {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
}

bool interruptRequested() { return interrupted != 0; }

void endAsInterrupted() {
    signal(SIGINT, SIG_DFL);
    raise(SIGINT);
}
