#pragma once
// The screen saver's settings dialog (what /c and a start without arguments show).
#include <string>

// Opens the dialog on the settings in the file at `path` (the defaults when it is missing or
// cannot be used, with a one-line warning on stderr), and on OK writes the choices back to it.
// Returns the exit status: 0 for OK or Cancel; 1 when no dialog could be shown or the settings
// could not be saved (said on stderr and in a message box).
int runScreenSaverDialog(const std::string& path);
