/*
 * Finds the running executable through Linux's /proc/self/exe link, and its folder by cutting that
 * path at the last slash.
 */
#include "os/program_folder.h"

#include <unistd.h>

#include <climits>

std::string programPath() {
    char path[PATH_MAX];
    // readlink() writes no terminating null: the returned length bounds the string.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "";
    return std::string(path, size_t(n));
}

std::string programFolder() {
    const std::string self = programPath();
    return self.empty() ? self : self.substr(0, self.rfind('/'));
}

bool isExecutableFile(const std::string& path) { return access(path.c_str(), X_OK) == 0; }
