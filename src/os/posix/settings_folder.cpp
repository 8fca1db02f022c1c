/*
 * Builds the settings paths from the environment, where an empty folder gives an empty file path,
 * and creates folders parents first.
 */
#include "os/settings_folder.h"

#include <sys/stat.h>

#include <cerrno>

#include "os/environment.h"

std::string userSettingsFolder() {
    return xdgSettingsFolder(environmentValue("XDG_CONFIG_HOME"), environmentValue("HOME"));
}

std::string userSettingsFile(const std::string& name) {
    const std::string folder = userSettingsFolder();
    return folder.empty() ? folder : folder + "/" + name;
}

bool makeFolders(const std::string& path) {
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    // Each prefix ending before a slash, then the whole path.
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        // "/a/b" gives "/a", then "/a/b" with end at npos; searching from 1 avoids an empty first
        // prefix.
        const std::string prefix = path.substr(0, end);
        if (mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) return false;
        if (end == std::string::npos) break;
    }
    // mkdir() reports EEXIST for a plain file too, so only stat() tells whether a folder is there.
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return false;
    if (!S_ISDIR(status.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}
