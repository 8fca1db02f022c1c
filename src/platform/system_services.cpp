#include "platform/system_services.h"

#include <FL/Fl.H>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {
bool hasEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}
}  // namespace

std::uint32_t bootTickCount() {
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) clock_gettime(CLOCK_MONOTONIC, &now);
    return std::uint32_t(std::uint64_t(now.tv_sec) * 1000u + std::uint64_t(now.tv_nsec) / 1000000u);
}

const char* missingDisplayReason() {
    if (hasEnv("SDL_VIDEODRIVER") || hasEnv("DISPLAY") || hasEnv("WAYLAND_DISPLAY")) return "";
    return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set (use --render FILE.mp4 to render "
           "the demo to a video instead)";
}

std::string sdlVersion() {
    SDL_version linked;
    SDL_GetVersion(&linked);
    return "SDL " + std::to_string(linked.major) + "." + std::to_string(linked.minor) + "." +
           std::to_string(linked.patch);
}

std::string fltkVersion() {
    const int api = Fl::api_version();  // 10304 for 1.3.4
    char text[32];
    std::snprintf(text, sizeof text, "FLTK %d.%d.%d", api / 10000, api / 100 % 100, api % 100);
    return text;
}
