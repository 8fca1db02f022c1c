#pragma once
// An interrupt (on POSIX systems SIGINT, SIGTERM and SIGHUP: Ctrl-C, kill or a CI cancel, a closed
// terminal) ends the program the same way, in one of two modes:
// - at start-up nothing is open that needs closing, so the handler prints one line and ends the
//   process at once, as the signal itself would;
// - once output is being written (or a window owns the display), the handler only notes the signal;
//   the loop stops at the next frame boundary, lets the output be finished properly, and then ends
//   the process the way the signal would.
// A signal that was ignored when the program started (nohup, a background job of a script) stays
// ignored. A copy of the process made by fork() without exec (SDL shows its message boxes from one)
// ends when the process does, whichever way it ends: its box never outlives the program. SDL installs handlers of its
// own only where none is set; the platform and audio layers tell it not to install any at all.

// Start-up mode: one line naming the signal and the stage, then the process ends as signalled.
// `stage` must outlive the program (a string literal): the handler reads it.
void endAtOnceOnInterrupt(const char* stage);
// Loop mode: the handler notes the signal (without SA_RESTART, so a blocked wait returns and the
// loop sees it at once).
void catchInterrupt();
bool interruptRequested();
// The name of the interrupt noted, for messages ("SIGINT", "SIGTERM" or "SIGHUP").
const char* interruptName();
// Ends the process the way the interrupt itself would have (restores the default action and raises
// the signal noted), so the caller (a shell script) sees the interruption with status 128 + n rather
// than a normal exit. Returns only if the signal is blocked.
void endAsInterrupted();

// A write to a pipe whose reader has gone (stderr piped into `head`) fails with EPIPE instead of
// ending the process: a render whose messages can no longer be read still finishes its output.
void ignoreBrokenPipes();
