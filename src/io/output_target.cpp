#include "io/output_target.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

std::string whyNotReplaceable(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return "";
    const char* what = "something other than a regular file";
    if (S_ISDIR(st.st_mode))
        what = "a folder";
    else if (S_ISLNK(st.st_mode))
        what = "a symbolic link";
    else if (S_ISFIFO(st.st_mode))
        what = "a named pipe (FIFO)";
    else if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        what = "a device";
    else if (S_ISSOCK(st.st_mode))
        what = "a socket";
    return std::string("it is ") + what + ", and only a regular file there is ever replaced";
}

std::string createFresh(std::string (*candidate)(const std::string& base, int n), const std::string& base, int attempts,
                        int* fd) {
    *fd = -1;
    for (int n = 0; n < attempts; ++n) {
        const std::string name = candidate(base, n);
        *fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (*fd >= 0) return name;
        if (errno != EEXIST) return "";
    }
    errno = EEXIST;
    return "";
}
