#include "platform/system_services.h"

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
