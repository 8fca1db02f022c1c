#include "os/file_io.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "os/file_status.h"
#include "os/windows/error_number.h"
#include "os/windows/utf16.h"

// Descriptors are the C runtime's, so that libraries that take one (mpg123_open_fd) read them
// unchanged. Files that need more than the C runtime's open() offers (no following of a link
// planted at the name, deletion on close, checks on the open handle) are opened with CreateFileW
// and then handed to the C runtime, which owns the handle from then on.

namespace {

// Other processes may read, write, rename and delete what this one has open, as on other systems:
// a file kept open here never stands in the way of replacing it.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// What one ReadFile or WriteFile is given, well inside its 32-bit count.
constexpr std::size_t kChunk = std::size_t(1) << 30;

// The system's handle behind a descriptor; INVALID_HANDLE_VALUE with errno EBADF for a bad one.
HANDLE handleOf(int fd) {
    if (fd < 0) {
        errno = EBADF;
        return INVALID_HANDLE_VALUE;
    }
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// The C runtime's descriptor for a handle opened here, binary and not inherited; the handle is
// closed when there is no descriptor for it.
int descriptorFor(HANDLE h, int flags) {
    errno = 0;
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), flags | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) {
        const int error = errno != 0 ? errno : EMFILE;
        CloseHandle(h);
        errno = error;
    }
    return fd;
}

int failed() {
    setErrnoFromLastError();
    return -1;
}

// A positioned ReadFile or WriteFile on a handle opened for ordinary (synchronous) use moves the
// handle's position to the end of what it moved: the position is put back after, so that reading
// or writing at an offset leaves it where it was, as on other systems.
class PositionKept {
public:
    explicit PositionKept(HANDLE h) : h_(h) {
        const LARGE_INTEGER zero{};
        kept_ = SetFilePointerEx(h_, zero, &position_, FILE_CURRENT) != 0;
        if (!kept_) setErrnoFromLastError();
    }
    ~PositionKept() {
        if (kept_) SetFilePointerEx(h_, position_, nullptr, FILE_BEGIN);
    }
    PositionKept(const PositionKept&) = delete;
    PositionKept& operator=(const PositionKept&) = delete;
    bool kept() const { return kept_; }

private:
    HANDLE h_;
    LARGE_INTEGER position_{};
    bool kept_ = false;
};

OVERLAPPED at(std::int64_t offset) {
    OVERLAPPED place{};
    place.Offset = DWORD(std::uint64_t(offset) & 0xFFFFFFFFu);
    place.OffsetHigh = DWORD(std::uint64_t(offset) >> 32);
    return place;
}

}  // namespace

int openFileToRead(const std::string& path, std::int64_t* size, std::string* reason) {
    *size = 0;
    const FileStatus status = fileStatus(path);
    *reason = whyNotAFileToRead(status);
    if (!reason->empty()) {
        errno = status.error != 0 ? status.error : EINVAL;
        return -1;
    }
    const HANDLE h = CreateFileW(widened(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        setErrnoFromLastError();
        *reason = std::strerror(errno);
        return -1;
    }
    // What was opened is looked at again: something else may have come to stand at the path since.
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        *reason = "it is not a regular file";
        CloseHandle(h);
        errno = EINVAL;
        return -1;
    }
    const int fd = descriptorFor(h, _O_RDONLY);
    if (fd < 0) {
        *reason = std::strerror(errno);
        return -1;
    }
    *size = std::int64_t((std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    return fd;
}

int createFileToWrite(const std::string& path) {
    const std::wstring wide = widened(path);
    if (wide.empty()) {
        errno = ENOENT;
        return -1;
    }
    // What _wopen() does for O_CREAT | O_TRUNC, with the sharing of every other file here.
    const HANDLE h =
        CreateFileW(wide.c_str(), GENERIC_WRITE, kShareAll, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return failed();
    return descriptorFor(h, _O_WRONLY);
}

int createNewFile(const std::string& path) {
    const std::wstring wide = widened(path);
    if (wide.empty()) {
        errno = ENOENT;
        return -1;
    }
    // CREATE_NEW fails on any name already taken; with the reparse point opened as itself, a link
    // planted at the name is never followed to create its target.
    const HANDLE h = CreateFileW(wide.c_str(), GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return failed();
    return descriptorFor(h, _O_WRONLY);
}

std::FILE* createFileStream(const std::string& path) {
    const std::wstring wide = widened(path);
    if (wide.empty()) {
        errno = ENOENT;
        return nullptr;
    }
    return _wfopen(wide.c_str(), L"wbN");
}

int createScratchFile() {
    // Windows deletes a file opened this way when its last handle closes, whoever holds that handle
    // (a child writing its log to it included), and even when this process ends without closing it.
    // The name exists only while the file is open; it is made unique, and CREATE_NEW makes sure the
    // file is a new one of ours.
    static std::atomic<unsigned> counter{0};
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH) return failed();
    for (int attempt = 0; attempt < 100; ++attempt) {
        LARGE_INTEGER ticks{};
        QueryPerformanceCounter(&ticks);
        const std::wstring name = std::wstring(folder, length) + L"halcyone-" + std::to_wstring(GetCurrentProcessId()) +
                                  L"-" + std::to_wstring(counter++) + L"-" +
                                  std::to_wstring(unsigned(ticks.QuadPart & 0xFFFFFF)) + L".tmp";
        const HANDLE h =
            CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW,
                        FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (h != INVALID_HANDLE_VALUE) return descriptorFor(h, _O_RDWR);
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return failed();
    }
    errno = EEXIST;
    return -1;
}

std::int64_t readSome(int fd, void* bytes, std::size_t count) {
    return std::int64_t(_read(fd, bytes, unsigned(std::min(count, kChunk))));
}

bool readAt(int fd, void* bytes, std::size_t count, std::int64_t offset) {
    const HANDLE h = handleOf(fd);
    if (h == INVALID_HANDLE_VALUE) return false;
    const PositionKept position(h);
    if (!position.kept()) return false;
    auto* to = static_cast<unsigned char*>(bytes);
    while (count > 0) {
        OVERLAPPED place = at(offset);
        DWORD got = 0;
        if (!ReadFile(h, to, DWORD(std::min(count, kChunk)), &got, &place)) {
            const DWORD error = GetLastError();
            errno = error == ERROR_HANDLE_EOF ? 0 : errnoFromWindowsError(error);
            return false;
        }
        if (got == 0) {
            errno = 0;
            return false;
        }
        to += got;
        count -= got;
        offset += got;
    }
    return true;
}

bool writeAll(int fd, const void* bytes, std::size_t count) {
    const auto* from = static_cast<const unsigned char*>(bytes);
    while (count > 0) {
        errno = 0;
        const int w = _write(fd, from, unsigned(std::min(count, kChunk)));
        if (w <= 0) {
            if (w == 0 || errno == 0) errno = ENOSPC;
            return false;
        }
        from += w;
        count -= size_t(w);
    }
    return true;
}

bool writeAt(int fd, const void* bytes, std::size_t count, std::int64_t offset) {
    const HANDLE h = handleOf(fd);
    if (h == INVALID_HANDLE_VALUE) return false;
    const PositionKept position(h);
    if (!position.kept()) return false;
    const auto* from = static_cast<const unsigned char*>(bytes);
    while (count > 0) {
        OVERLAPPED place = at(offset);
        DWORD put = 0;
        if (!WriteFile(h, from, DWORD(std::min(count, kChunk)), &put, &place)) {
            setErrnoFromLastError();
            return false;
        }
        if (put == 0) {
            errno = ENOSPC;
            return false;
        }
        from += put;
        count -= put;
        offset += put;
    }
    return true;
}

std::int64_t sizeOfFile(int fd) {
    const HANDLE h = handleOf(fd);
    if (h == INVALID_HANDLE_VALUE) return -1;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(h, &size)) return failed();
    return std::int64_t(size.QuadPart);
}

bool seekTo(int fd, std::int64_t offset) { return _lseeki64(fd, offset, SEEK_SET) == offset; }

// The end is moved at the handle, with the position kept: the C runtime's _chsize_s() is missing
// from older copies of msvcrt.dll, where MinGW falls back on a 32-bit _chsize() that cuts sizes
// above 2 GB.
bool truncateFile(int fd, std::int64_t size) {
    const HANDLE h = handleOf(fd);
    if (h == INVALID_HANDLE_VALUE) return false;
    if (size < 0) {
        errno = EINVAL;
        return false;
    }
    const PositionKept position(h);
    if (!position.kept()) return false;
    LARGE_INTEGER end{};
    end.QuadPart = size;
    if (SetFilePointerEx(h, end, nullptr, FILE_BEGIN) && SetEndOfFile(h)) return true;
    setErrnoFromLastError();
    return false;
}

bool closeFile(int fd) { return _close(fd) == 0; }

bool replaceFile(const std::string& from, const std::string& to) {
    // rename() on Windows refuses a name that is taken; MoveFileExW replaces a file there.
    if (MoveFileExW(widened(from).c_str(), widened(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    setErrnoFromLastError();
    return false;
}
