#pragma once
// Ctrl-C during an offline render: the handler only notes it; the render loop stops at the next frame
// boundary, lets the output be finished properly, and then ends the process the way SIGINT would.

// Installs the handler (without SA_RESTART, so a blocked wait returns and the loop sees the flag).
void catchInterrupt();
bool interruptRequested();
// Restores the default action and raises SIGINT, so the caller (a shell script) sees the
// interruption rather than a normal exit. Returns only if the signal is blocked.
void endAsInterrupted();
