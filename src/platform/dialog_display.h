#pragma once
// The connection FLTK draws the setup dialog on, opened and closed around the dialog.
#include <string>

// Opens it, so that FLTK uses it rather than opening its own: FLTK ends the process when it cannot.
// False with a one-line reason when no display answers.
bool openDialogDisplay(std::string* reason);

// Closes it once the dialog is gone, so that nothing of the dialog stays on screen while the demo
// opens its own window.
void closeDialogDisplay();
