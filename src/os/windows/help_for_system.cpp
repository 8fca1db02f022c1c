/*
 * Supplies the Windows wording of the help passages as string literals, which last for the whole
 * run and must not be freed or altered. The functions share no state and can be called in any
 * order.
 */
#include "os/help_for_system.h"

const char* interruptedRenderHelp() {
    // Both numbers are STATUS_CONTROL_C_EXIT, which endAsInterrupted() gives to ExitProcess:
    // 0xC000013A is 3221225786 unsigned, and taking away 2^32 leaves -1073741510 as a signed
    // 32-bit value.
    return "  A render stopped by Ctrl-C, Ctrl-Break or closing the console keeps the part\n"
           "  rendered and ends with the status Windows gives an interrupted program\n"
           "  (0xC000013A, -1073741510 in cmd).\n";
}

const char* environmentHelp() {
    return "  HALCYONE_DATA            the media folder, when --data is not given\n"
           "  LOCALAPPDATA             where else to look for it (see Files below)\n"
           "  SDL_AUDIODRIVER          the sound system (wasapi, directsound, dummy, ...)\n"
           "  PATH                     where --render looks for ffmpeg.exe\n";
}

const char* mediaFoldersHelp() {
    // The percent signs are single, so this text has to be printed as data, not used as a printf
    // format, where %H would start a conversion.
    return "  DIR                      given with --data, used as it is\n"
           "  %HALCYONE_DATA%          when it is set\n"
           "  data\\                    beside halcyone.exe (the zip puts the media there)\n"
           "  .\\data                   in the working folder\n"
           "  %LOCALAPPDATA%\\Halcyone\n"
           "\n"
           "  When none holds any, the program says where it looked and exits with status\n"
           "  1.\n";
}

const char* mediaExampleHelp() { return ""; }

const char* bugReportHelp() {
    return "Report bugs to the project's issue tracker; README.txt beside halcyone.exe says\n"
           "what to include.\n";
}

const char* screenSaverHelp() {
    return "  halcyone.scr beside halcyone.exe is the Windows screen saver (right-click it,\n"
           "  Install). It takes the forms Windows passes: /s full screen over every\n"
           "  display, ended by any key, click or mouse move; /p HWND a preview in that\n"
           "  window; /c or nothing, its settings, kept in\n"
           "  %APPDATA%\\Halcyone\\screensaver.ini. Options may follow the form:\n"
           "  halcyone.scr /s --verbose.\n";
}
