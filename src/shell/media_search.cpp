#include "shell/media_search.h"

#include <algorithm>
#include <cstring>

#include "os/file_status.h"
#include "shell/media_paths.h"

namespace {

bool isFolder(const std::string& path) { return fileStatus(path).kind == FileKind::Folder; }

bool isFile(const std::string& path) { return fileStatus(path).kind == FileKind::Regular; }

bool holdsAnyDemoFile(const std::string& folder) {
    if (!isFolder(folder)) return false;
    for (int i = 0; i < kSongFileCount; ++i)
        if (isFile(folder + "/" + songFileName(i))) return true;
    for (const char* picture : kPictureFiles)
        if (isFile(folder + "/" + picture)) return true;
    return false;
}

std::vector<std::string> splitPathList(const std::string& list) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= list.size()) {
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

}  // namespace

std::vector<std::string> mediaSearchPlaces(const std::string& dataFlag, const MediaEnvironment& env) {
    if (!dataFlag.empty()) return {dataFlag};
    std::vector<std::string> places;
    if (!env.halcyoneData.empty()) places.push_back(env.halcyoneData);
    places.push_back("data");
    if (!env.xdgDataHome.empty() && env.xdgDataHome[0] == '/')
        places.push_back(withoutTrailingSlash(env.xdgDataHome) + "/halcyone");
    else if (!env.home.empty())
        places.push_back(withoutTrailingSlash(env.home) + "/.local/share/halcyone");
    std::vector<std::string> system = splitPathList(env.xdgDataDirs);
    if (system.empty()) system = {"/usr/local/share", "/usr/share"};
    for (const std::string& dir : system) places.push_back(withoutTrailingSlash(dir) + "/halcyone");
    return places;
}

MediaSearch findMediaFolder(const std::string& dataFlag, const MediaEnvironment& env,
                            const std::string& makeMediaCommand) {
    MediaSearch search;
    if (!dataFlag.empty()) {
        const FileStatus status = fileStatus(dataFlag);
        if (status.kind == FileKind::Missing || status.kind == FileKind::DanglingLink) {
            search.status = 2;
            search.error = "--data " + dataFlag + ": " + std::strerror(status.error);
        } else if (status.kind != FileKind::Folder) {
            search.status = 2;
            search.error = "--data " + dataFlag + ": not a folder";
        } else {
            search.folder = dataFlag;
        }
        return search;
    }
    const std::vector<std::string> places = mediaSearchPlaces(dataFlag, env);
    std::string looked;
    for (const std::string& place : places) {
        if (holdsAnyDemoFile(place)) {
            search.folder = place;
            return search;
        }
        looked += (looked.empty() ? "" : ", ") + (place == "data" ? std::string("./data") : place);
    }
    search.status = 1;
    search.error = "no songs or pictures found in " + looked + "; write a sample set with '" + makeMediaCommand +
                   "' or name a folder with --data";
    return search;
}
