/*
 * Builds the ordered list of folders to try for media from the XDG values it is handed, reading
 * neither the environment nor the disk. The fixed ./data comes first, then at most one folder of
 * the user's, then one for each system entry.
 */
#include "os/media_places.h"

#include <algorithm>

namespace {

std::vector<std::string> splitPathList(const std::string& list) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= list.size()) {
        // When no colon is left, find gives npos and min turns it into the list's size, so the
        // last entry is still taken and the loop then ends: "/a::b:/c" gives /a and /c.
        const size_t end = std::min(list.find(':', start), list.size());
        // The XDG rules ignore empty and relative entries.
        if (end > start && list[start] == '/') parts.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

MediaPlace place(const std::string& path) { return {path, path}; }

}  // namespace

std::vector<MediaPlace> xdgMediaPlaces(const std::string& xdgDataHome, const std::string& home,
                                       const std::string& xdgDataDirs) {
    std::vector<MediaPlace> places{{"data", "./data"}};
    if (!xdgDataHome.empty() && xdgDataHome[0] == '/')
        places.push_back(place(withoutTrailingSlash(xdgDataHome) + "/halcyone"));
    else if (!home.empty())
        places.push_back(place(withoutTrailingSlash(home) + "/.local/share/halcyone"));
    std::vector<std::string> system = splitPathList(xdgDataDirs);
    if (system.empty()) system = {"/usr/local/share", "/usr/share"};
    for (const std::string& dir : system) places.push_back(place(withoutTrailingSlash(dir) + "/halcyone"));
    return places;
}
