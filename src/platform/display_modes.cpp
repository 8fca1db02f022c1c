/*
 * Picks a display mode by exact size and lists the sizes on offer, both by scanning the modes in
 * their given order.
 */
#include "platform/display_modes.h"

#include <algorithm>

int exactModeIndex(const std::vector<DisplayModeOffer>& modes, int width, int height, int desktopRefreshHz) {
    int found = -1;
    for (size_t i = 0; i < modes.size(); ++i) {
        if (modes[i].width != width || modes[i].height != height) continue;
        if (found < 0) found = int(i);
        // For 60 and 75 Hz modes of the right size, a 75 Hz desktop gets the second and a 50 Hz
        // one the first. An unknown desktop rate of 0 never counts as a match.
        if (desktopRefreshHz > 0 && modes[i].refreshHz == desktopRefreshHz) return int(i);
    }
    return found;
}

std::string offeredSizes(const std::vector<DisplayModeOffer>& modes) {
    std::vector<std::string> sizes;
    for (const DisplayModeOffer& m : modes) {
        const std::string size = std::to_string(m.width) + "x" + std::to_string(m.height);
        if (std::find(sizes.begin(), sizes.end(), size) == sizes.end()) sizes.push_back(size);
    }
    if (sizes.empty()) return "none";
    std::string text;
    for (const std::string& size : sizes) text += (text.empty() ? "" : ", ") + size;
    return text;
}
