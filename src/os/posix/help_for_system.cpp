/*
 * Supplies the Linux wording of the help as fixed string literals that the compiler joins into one
 * text per function. Nothing is allocated or shared, so the pointers stay valid for the whole run,
 * must not be freed, and the calls may come in any order.
 */
#include "os/help_for_system.h"

// 130 is 128 + 2, SIGINT's number; it holds because endAsInterrupted() raises the noted signal
// again under its default action.
const char* interruptedRenderHelp() {
    return "  A render stopped by Ctrl-C or a signal keeps the part rendered and ends as\n"
           "  killed by that signal (130 in a shell for Ctrl-C).\n";
}

// "Files below" relies on the caller printing a section of that name after this text.
const char* environmentHelp() {
    return "  HALCYONE_DATA            the media folder, when --data is not given\n"
           "  XDG_DATA_HOME, XDG_DATA_DIRS\n"
           "                           where else to look for it (see Files below)\n"
           "  SDL_AUDIODRIVER          the sound system (pulseaudio, pipewire, alsa,\n"
           "                           dummy, ...)\n"
           "  SDL_VIDEODRIVER          the display system (x11, wayland; offscreen for\n"
           "                           none)\n";
}

// Listed in search order, so it has to change together with systemMediaPlaces().
const char* mediaFoldersHelp() {
    return "  DIR                      given with --data, used as it is\n"
           "  $HALCYONE_DATA           when it is set\n"
           "  ./data                   in the working folder\n"
           "  ~/.local/share/halcyone  or $XDG_DATA_HOME/halcyone when that is set\n"
           "  /usr/local/share/halcyone, /usr/share/halcyone\n"
           "                           or each $XDG_DATA_DIRS entry + /halcyone when that\n"
           "                           is set; the halcyone-data package installs the\n"
           "                           sample set in /usr/share/halcyone\n"
           "\n"
           "  When none holds any, the program says where it looked and exits with status\n"
           "  1. 'halcyone-make-media DIR' writes the sample set into DIR.\n";
}

// Ends in an empty line, which separates it from whatever is printed next.
const char* mediaExampleHelp() {
    return "  Write the sample set where the program finds it:\n"
           "    halcyone-make-media ~/.local/share/halcyone\n"
           "\n";
}

const char* bugReportHelp() {
    return "Report bugs to the project's issue tracker; the section \"Reporting a bug\" of\n"
           "the README (/usr/share/doc/halcyone/README.md.gz) says what to include.\n";
}

// The "GL:" prefix asks XScreenSaver for an OpenGL-capable visual.
const char* screenSaverHelp() {
    return "  XScreenSaver runs the program it finds in /usr/libexec/xscreensaver once its\n"
           "  name is listed: add the line 'GL: halcyone --root' to the programs: list in\n"
           "  ~/.xscreensaver. XScreenSaver has no Wayland support.\n";
}
