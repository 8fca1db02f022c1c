/*
 * Words the reasons for a display that is missing or refuses, from the environment variables that
 * would name it. An empty answer from missingDisplayReason() means that a driver or display is
 * named, not that it can be opened.
 */
#include "platform/display_reasons.h"

#include <cstdlib>

namespace {
bool hasEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

std::string envOrEmpty(const char* name) { return hasEnv(name) ? std::getenv(name) : ""; }
}  // namespace

const char* missingDisplayReason() {
    // SDL_VIDEODRIVER counts too, since SDL's offscreen driver needs no display.
    if (hasEnv("SDL_VIDEODRIVER") || hasEnv("DISPLAY") || hasEnv("WAYLAND_DISPLAY")) return "";
    return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set (use --render FILE.mp4 to render "
           "the demo to a video instead)";
}

std::string unreachableDisplayReason() {
    std::string names;
    // With DISPLAY=:0 and WAYLAND_DISPLAY=wayland-0 the names become: display ":0" or Wayland
    // display "wayland-0".
    if (hasEnv("DISPLAY")) names = "display \"" + envOrEmpty("DISPLAY") + "\"";
    if (hasEnv("WAYLAND_DISPLAY"))
        names +=
            (names.empty() ? "" : " or ") + std::string("Wayland display \"") + envOrEmpty("WAYLAND_DISPLAY") + "\"";
    if (names.empty()) names = "any display";
    return "cannot open " + names;
}

std::string dialogWithoutXReason(const std::string& displayName) {
    std::string reason = displayName.empty() ? std::string("DISPLAY is not set (the dialog needs an X server)")
                                             : "cannot open display \"" + displayName + "\"";
    if (hasEnv("WAYLAND_DISPLAY"))
        reason += "; the setup dialog needs X, so on Wayland start the demo with --no-dialog";
    return reason;
}
