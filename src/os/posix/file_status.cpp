/*
 * Turns what stat reports into a FileStatus, or keeps the errno when it fails. fileStatus follows
 * links and ownFileStatus looks at the name itself, so FileKind::Link comes only from the second.
 */
#include "os/file_status.h"

#include <sys/stat.h>

#include <cerrno>

namespace {

FileKind kindOf(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::Regular;
    if (S_ISDIR(mode)) return FileKind::Folder;
    if (S_ISLNK(mode)) return FileKind::Link;
    if (S_ISFIFO(mode)) return FileKind::Fifo;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::Device;
    if (S_ISSOCK(mode)) return FileKind::Socket;
    return FileKind::Other;
}

FileStatus statusFrom(const struct stat& info) {
    FileStatus status;
    status.kind = kindOf(info.st_mode);
    if (status.kind == FileKind::Regular) status.size = std::int64_t(info.st_size);
    // Two names of one file, such as hard links, give the same number, since both share device and
    // inode.
    status.identity = (std::uint64_t(info.st_dev) << 40) ^ std::uint64_t(info.st_ino);
    status.modified = std::int64_t(info.st_mtim.tv_sec) * 1000000000 + std::int64_t(info.st_mtim.tv_nsec);
    return status;
}

}  // namespace

FileStatus fileStatus(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) return statusFrom(info);
    FileStatus status;
    status.error = errno;
    struct stat link {};
    // stat gives ENOENT for a missing name and for a link whose target is missing; lstat tells
    // them apart. The error stays ENOENT in both cases.
    if (status.error == ENOENT && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
        status.kind = FileKind::DanglingLink;
    return status;
}

FileStatus ownFileStatus(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0) return statusFrom(info);
    FileStatus status;
    status.error = errno;
    return status;
}
