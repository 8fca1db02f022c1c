/*
 * Checks what stands at an output name, and claims a free name by creating a file there, so that
 * finding it free and taking it are one step.
 */
#include "io/output_target.h"

#include <cerrno>

#include "os/file_io.h"
#include "os/file_status.h"

std::string whyNotReplaceable(const std::string& path) {
    const FileStatus status = ownFileStatus(path);
    if (status.kind == FileKind::Missing || status.kind == FileKind::Regular) return "";
    const char* what = "something other than a regular file";
    switch (status.kind) {
        case FileKind::Folder: what = "a folder"; break;
        case FileKind::Link: what = "a symbolic link"; break;
        case FileKind::Fifo: what = "a named pipe (FIFO)"; break;
        case FileKind::Device: what = "a device"; break;
        case FileKind::Socket: what = "a socket"; break;
        default: break;
    }
    return std::string("it is ") + what + ", and only a regular file there is ever replaced";
}

std::string createFresh(std::string (*candidate)(const std::string& base, int n), const std::string& base, int attempts,
                        int* fd) {
    *fd = -1;
    for (int n = 0; n < attempts; ++n) {
        const std::string name = candidate(base, n);
        *fd = createNewFile(name);
        if (*fd >= 0) return name;
        // Only a taken name leads on to the next candidate; another error ends the search at once.
        if (errno != EEXIST) return "";
    }
    // Set here because with attempts of 0 or less no call has set errno.
    errno = EEXIST;
    return "";
}
