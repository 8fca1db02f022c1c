/*
 * Wraps the POSIX file calls, with each descriptor opened here closed on exec. A file to read is
 * checked by name, opened, then checked again through its descriptor. readAt, writeAll and writeAt
 * go on through short transfers and interruptions until the whole count is done, while readSome
 * returns whatever one read gives. The two writers share one loop and differ only in the call they
 * hand it.
 */
#include "os/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "os/file_status.h"

int openFileToRead(const std::string& path, std::int64_t* size, std::string* reason) {
    *size = 0;
    const FileStatus status = fileStatus(path);
    *reason = whyNotAFileToRead(status);
    if (!reason->empty()) return -1;
    // The name may lead to something else since the check above. With O_NONBLOCK, opening a FIFO
    // that has no writer returns at once, and fstat can then turn it away.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *reason = std::strerror(errno);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        *reason = "it is not a regular file";
        ::close(fd);
        return -1;
    }
    // Reads of a regular file never wait anyway; the flag only kept the open from blocking.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    *size = std::int64_t(info.st_size);
    return fd;
}

int createFileToWrite(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

int createNewFile(const std::string& path) {
    // With O_EXCL a name already taken fails with EEXIST, even if it is a dangling link, so an
    // existing file is never truncated here.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

std::FILE* createFileStream(const std::string& path) { return std::fopen(path.c_str(), "wbe"); }

int createScratchFile() {
    const char* tmp = std::getenv("TMPDIR");
    std::string name = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/halcyone-XXXXXX";
    // mkostemp writes the chosen name over the X's in place. Once unlinked, the file lives only as
    // long as its descriptor, so it needs no removal later.
    const int fd = ::mkostemp(&name[0], O_CLOEXEC);
    if (fd >= 0) ::unlink(name.c_str());
    return fd;
}

std::int64_t readSome(int fd, void* bytes, std::size_t count) {
    for (;;) {
        const ssize_t got = ::read(fd, bytes, count);
        if (got < 0 && errno == EINTR) continue;
        return std::int64_t(got);
    }
}

bool readAt(int fd, void* bytes, std::size_t count, std::int64_t offset) {
    auto* at = static_cast<unsigned char*>(bytes);
    while (count > 0) {
        const ssize_t got = ::pread(fd, at, count, off_t(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            // The file ended before count bytes came: errno 0 tells this from a failed read. The
            // bytes before the end are already in the buffer.
            if (got == 0) errno = 0;
            return false;
        }
        at += got;
        count -= size_t(got);
        offset += got;
    }
    return true;
}

namespace {

// Hands `write` what is left until all of it has gone: false with errno set (a full disk: ENOSPC).
template <typename Write>
bool writeWhole(const void* bytes, std::size_t count, Write write) {
    const auto* at = static_cast<const unsigned char*>(bytes);
    while (count > 0) {
        const ssize_t w = write(at, count);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            // A write that takes nothing sets no errno, and trying again could go on for ever, so
            // it counts as a full disk.
            if (w == 0) errno = ENOSPC;
            return false;
        }
        at += w;
        count -= size_t(w);
    }
    return true;
}

}  // namespace

bool writeAll(int fd, const void* bytes, std::size_t count) {
    return writeWhole(bytes, count, [fd](const unsigned char* at, std::size_t n) { return ::write(fd, at, n); });
}

bool writeAt(int fd, const void* bytes, std::size_t count, std::int64_t offset) {
    // The offset is captured by reference so that it moves with the data: when 4096 of 10000 bytes
    // at offset 100 have gone, the next call writes 5904 at 4196.
    return writeWhole(bytes, count, [fd, &offset](const unsigned char* at, std::size_t n) {
        const ssize_t w = ::pwrite(fd, at, n, off_t(offset));
        if (w > 0) offset += w;
        return w;
    });
}

std::int64_t sizeOfFile(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? std::int64_t(info.st_size) : -1;
}

bool seekTo(int fd, std::int64_t offset) { return ::lseek(fd, off_t(offset), SEEK_SET) == off_t(offset); }

bool truncateFile(int fd, std::int64_t size) { return ::ftruncate(fd, off_t(size)) == 0; }

bool closeFile(int fd) { return ::close(fd) == 0; }

bool replaceFile(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }
