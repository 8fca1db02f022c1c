/*
 * Picks the folder to read media from, or words the error when there is none. An explicit folder
 * is judged alone, with no fallback to the other places; without one, the places are tried in
 * order and the first match wins. Callers check status first: folder is filled only when it is 0,
 * error only otherwise.
 */
#include "shell/media_search.h"

#include <cstring>

#include "os/file_status.h"
#include "shell/media_paths.h"

namespace {

bool isFolder(const std::string& path) { return fileStatus(path).kind == FileKind::Folder; }

bool isFile(const std::string& path) { return fileStatus(path).kind == FileKind::Regular; }

// One known file is enough, so a partly filled folder wins over a complete one later in the order.
bool holdsAnyDemoFile(const std::string& folder) {
    if (!isFolder(folder)) return false;
    for (int i = 0; i < kSongFileCount; ++i)
        if (isFile(folder + "/" + songFileName(i))) return true;
    for (const char* picture : kPictureFiles)
        if (isFile(folder + "/" + picture)) return true;
    return false;
}

}  // namespace

std::vector<MediaPlace> mediaSearchPlaces(const std::string& dataFlag, const MediaEnvironment& env) {
    if (!dataFlag.empty()) return {{dataFlag, dataFlag}};
    std::vector<MediaPlace> places;
    if (!env.halcyoneData.empty()) places.push_back({env.halcyoneData, env.halcyoneData});
    places.insert(places.end(), env.systemPlaces.begin(), env.systemPlaces.end());
    return places;
}

MediaSearch findMediaFolder(const std::string& dataFlag, const MediaEnvironment& env,
                            const std::string& makeMediaCommand) {
    MediaSearch search;
    if (!dataFlag.empty()) {
        const FileStatus status = fileStatus(dataFlag);
        // These two kinds carry a system error to quote; other things that are not folders get
        // fixed wording below.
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
    std::string looked;
    for (const MediaPlace& place : mediaSearchPlaces(dataFlag, env)) {
        if (holdsAnyDemoFile(place.path)) {
            search.folder = place.path;
            return search;
        }
        // Collects the display names, not the paths, for the message used if every place fails.
        looked += (looked.empty() ? "" : ", ") + place.shownAs;
    }
    search.status = 1;
    search.error =
        "no songs or pictures found in " + looked + "; " +
        (makeMediaCommand.empty() ? std::string() : "write a sample set with '" + makeMediaCommand + "' or ") +
        "name a folder with --data";
    return search;
}
