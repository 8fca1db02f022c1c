/*
 * Connects to the X server first and only then hands the connection to FLTK, so a refusal comes
 * back as a reason text.
 */
#include "platform/dialog_display.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include "platform/system_services.h"

bool openDialogDisplay(std::string* reason) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        const char* name = XDisplayName(nullptr);
        *reason = dialogWithoutXReason(name != nullptr ? name : "");
        return false;
    }
    fl_open_display(display);
    return true;
}

void closeDialogDisplay() { fl_close_display(); }
