#include "os/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {
// A holder that lets go removes the file: a process that opened it just before finds it gone and
// tries again, this many times.
constexpr int kAttempts = 10;
}  // namespace

FileLock::~FileLock() { release(); }

bool FileLock::acquire(const std::string& path) {
    release();
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
        if (fd < 0) return false;
        struct stat held {};
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            ::close(fd);
            errno = EEXIST;
            return false;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            errno = error == EINTR ? EWOULDBLOCK : error;
            return false;
        }
        // The lock counts only while the name still leads to the file locked.
        struct stat named {};
        if (::lstat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
            fd_ = fd;
            path_ = path;
            return true;
        }
        ::close(fd);
    }
    errno = EWOULDBLOCK;
    return false;
}

void FileLock::release() {
    if (fd_ < 0) return;
    // Removed while still held, so that nobody takes a lock on a file about to go.
    ::unlink(path_.c_str());
    ::close(fd_);
    fd_ = -1;
    path_.clear();
}
