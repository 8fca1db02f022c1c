#include "os/file_lock.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cerrno>

#include "os/windows/error_number.h"
#include "os/windows/utf16.h"

// The file is opened without sharing: while this process holds it open, nobody else can open it.
// The system closes the handle however the process ends; a file left by a process that crashed is
// held by nobody, and the next render opens it as its own.

FileLock::~FileLock() { release(); }

bool FileLock::acquire(const std::string& path) {
    release();
    const std::wstring wide = widened(path);
    if (wide.empty()) {
        errno = ENOENT;
        return false;
    }
    const HANDLE h = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, OPEN_ALWAYS,
                                 FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        errno = error == ERROR_SHARING_VIOLATION ? EWOULDBLOCK : errnoFromWindowsError(error);
        return false;
    }
    // A link planted at the name was opened as itself: it is refused and left as it is.
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(h, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        CloseHandle(h);
        errno = EEXIST;
        return false;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDWR | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) {
        CloseHandle(h);
        errno = EMFILE;
        return false;
    }
    fd_ = fd;
    path_ = path;
    return true;
}

void FileLock::release() {
    if (fd_ < 0) return;
    // Marked for deletion only now: a file pending deletion would refuse the next render's open
    // with "access denied" rather than as held.
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    SetFileInformationByHandle(reinterpret_cast<HANDLE>(_get_osfhandle(fd_)), FileDispositionInfo, &disposition,
                               sizeof disposition);
    _close(fd_);
    fd_ = -1;
    path_.clear();
}
