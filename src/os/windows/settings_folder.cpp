#include "os/settings_folder.h"

#include <windows.h>

#include <cerrno>

#include "os/environment.h"
#include "os/windows/error_number.h"
#include "os/windows/utf16.h"

std::string userSettingsFolder() {
    const std::string roaming = environmentValue("APPDATA");
    return roaming.empty() ? std::string() : roaming + "\\Halcyone";
}

std::string userSettingsFile(const std::string& name) {
    const std::string folder = userSettingsFolder();
    return folder.empty() ? folder : folder + "\\" + name;
}

bool makeFolders(const std::string& path) {
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    // Each prefix ending before a separator, then the whole path; "C:" and "\\server\share" are
    // there already and refuse to be made, which the test of the whole path below sorts out.
    DWORD refusal = ERROR_SUCCESS;  // the last refusal that was not "there already"
    for (std::size_t end = path.find_first_of("\\/", 1);; end = path.find_first_of("\\/", end + 1)) {
        const std::wstring prefix = widened(path.substr(0, end));
        if (!CreateDirectoryW(prefix.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
            refusal = GetLastError();
        if (end == std::string::npos) break;
    }
    const DWORD attributes = GetFileAttributesW(widened(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        if (refusal != ERROR_SUCCESS) errno = errnoFromWindowsError(refusal);
        else setErrnoFromLastError();
        return false;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}
