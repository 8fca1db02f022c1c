/*
 * Tells whether a video driver without a display was chosen unasked, by holding its name against
 * the SDL_VIDEODRIVER list, and formats the SDL and FLTK versions as text.
 */
#include "platform/system_services.h"

#include <FL/Fl.H>
#include <SDL.h>

#include <cstdio>

#include <cstdlib>

namespace {
bool hasEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

std::string envOrEmpty(const char* name) { return hasEnv(name) ? std::getenv(name) : ""; }

// Driver names are ASCII: letters compare without regard to case, whatever the locale.
bool equalIgnoringCase(const char* a, const char* b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if (lower(*a) != lower(*b)) return false;
    // One string has ended here, so they match only if both have: "dummy" against "dummy2"
    // compares the terminator with '2'.
    return *a == *b;
}

// SDL_VIDEODRIVER may list several drivers, separated by commas.
bool videoDriverRequested(const char* driver) {
    const std::string list = envOrEmpty("SDL_VIDEODRIVER");
    size_t start = 0;
    // For "x11,dummy" (9 characters) the pieces start at 0 and 4; then start becomes 10 and the
    // loop ends.
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        if (equalIgnoringCase(list.substr(start, end - start).c_str(), driver)) return true;
        start = end + 1;
    }
    return false;
}
}  // namespace

bool isUnaskedHeadlessDriver(const char* driver) {
    // A missing name counts as headless and unasked.
    if (driver == nullptr) return true;
    const bool headless = equalIgnoringCase(driver, "offscreen") || equalIgnoringCase(driver, "dummy");
    return headless && !videoDriverRequested(driver);
}

std::string sdlVersion() {
    SDL_version linked;
    // Asks the library loaded at run time, which may differ from the headers compiled against.
    SDL_GetVersion(&linked);
    return "SDL " + std::to_string(linked.major) + "." + std::to_string(linked.minor) + "." +
           std::to_string(linked.patch);
}

std::string fltkVersion() {
    const int api = Fl::api_version();  // 10304 for 1.3.4
    char text[32];
    // For 10304: 10304 / 10000 = 1, 103 % 100 = 3, 10304 % 100 = 4.
    std::snprintf(text, sizeof text, "FLTK %d.%d.%d", api / 10000, api / 100 % 100, api % 100);
    return text;
}
