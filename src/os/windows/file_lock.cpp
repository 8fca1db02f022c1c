#include "os/file_lock.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cerrno>

#include "os/windows/error_number.h"
#include "os/windows/utf16.h"

// The file is opened without sharing: while this process holds it open, nobody else can open it,
// and, marked for deletion, it goes when its handle closes, however the process ends.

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
    // A link planted at the name was opened as itself: it is refused and left as it is. Only a
    // file of our own is marked to go when its handle closes.
    BY_HANDLE_FILE_INFORMATION info{};
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    if (!GetFileInformationByHandle(h, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ||
        !SetFileInformationByHandle(h, FileDispositionInfo, &disposition, sizeof disposition)) {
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
    _close(fd_);
    fd_ = -1;
    path_.clear();
}
