#include "platform/dialog_display.h"

#include <FL/Fl.H>

// FLTK draws on the desktop through GDI and opens it itself with the first window: there is no
// connection that could be refused.
bool openDialogDisplay(std::string*) { return true; }

// The dialog's window is already gone; what is left to do is to let GDI finish its drawing.
void closeDialogDisplay() { Fl::flush(); }
