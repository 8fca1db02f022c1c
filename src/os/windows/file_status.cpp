#include "os/file_status.h"

#include <windows.h>

#include <cerrno>
#include <cwchar>
#include <cwctype>

#include "os/windows/error_number.h"
#include "os/windows/utf16.h"

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool startsWithNoCase(const std::wstring& text, const wchar_t* prefix) {
    const size_t n = std::wcslen(prefix);
    return text.size() >= n && _wcsnicmp(text.c_str(), prefix, n) == 0;
}

// Devices and pipes, told from the name alone: Windows itself turns "NUL", "CON", "COM1" (in any
// folder, on the systems that still reserve them there) into \\.\NUL and the like when it makes a
// full path, and named pipes live under \\.\pipe\. Nothing is opened to find out: opening a pipe
// by name connects to it as its client and takes the place its own client was waiting for.
bool deviceNamespaceKind(const std::wstring& path, FileKind* kind) {
    if (_wcsicmp(path.c_str(), L"CONIN$") == 0 || _wcsicmp(path.c_str(), L"CONOUT$") == 0) {
        *kind = FileKind::Device;
        return true;
    }
    DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return false;
    std::wstring full(size, L'\0');
    size = GetFullPathNameW(path.c_str(), size, &full[0], nullptr);
    if (size == 0 || size >= full.size()) return false;
    full.resize(size);
    if (!startsWithNoCase(full, L"\\\\.\\") && !startsWithNoCase(full, L"\\\\?\\")) return false;
    const std::wstring rest = full.substr(4);
    if (startsWithNoCase(rest, L"pipe\\")) {
        *kind = FileKind::Fifo;
        return true;
    }
    // Files named through the device namespace: \\?\C:\..., \\?\UNC\server\share\...,
    // \\?\Volume{...}\... All else there (\\.\NUL, \\.\C:, \\.\PhysicalDrive0, \\.\COM1) is a device.
    const bool drivePath =
        rest.size() >= 3 && std::iswalpha(rest[0]) && rest[1] == L':' && (rest[2] == L'\\' || rest[2] == L'/');
    const bool volumePath = startsWithNoCase(rest, L"Volume{") && rest.find(L'\\') != std::wstring::npos;
    if (drivePath || volumePath || startsWithNoCase(rest, L"UNC\\")) return false;
    *kind = FileKind::Device;
    return true;
}

FileStatus statusOf(DWORD attributes, DWORD sizeHigh, DWORD sizeLow) {
    FileStatus status;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        status.kind = FileKind::Folder;
    } else if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) {
        status.kind = FileKind::Device;
    } else {
        status.kind = FileKind::Regular;
        status.size = std::int64_t((std::uint64_t(sizeHigh) << 32) | sizeLow);
    }
    return status;
}

std::int64_t writeTime(const FILETIME& time) {
    return std::int64_t((std::uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

FileStatus missing(DWORD error) {
    FileStatus status;
    status.error = errnoFromWindowsError(error);
    return status;
}

// What a reparse point stands for. Symbolic links and junctions (mount points) redirect a name
// elsewhere: those are links. A local socket's name is a reparse point too. Other reparse points
// (cloud placeholders, deduplicated files) are files that a driver fills in, and count as what they
// hold (Regular or Folder: false). One that cannot even be looked into counts as a link, so that it
// is neither read as a file nor replaced.
bool reparseKind(const std::wstring& path, FileKind* kind) {
    const HANDLE h = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    FILE_ATTRIBUTE_TAG_INFO info{};
    const bool known =
        h != INVALID_HANDLE_VALUE && GetFileInformationByHandleEx(h, FileAttributeTagInfo, &info, sizeof info) != 0;
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    if (known && info.ReparseTag == IO_REPARSE_TAG_AF_UNIX) {
        *kind = FileKind::Socket;
        return true;
    }
    if (known && !IsReparseTagNameSurrogate(info.ReparseTag)) return false;
    *kind = FileKind::Link;
    return true;
}

}  // namespace

FileStatus ownFileStatus(const std::string& path) {
    const std::wstring wide = widened(path);
    if (wide.empty()) return missing(ERROR_FILE_NOT_FOUND);
    FileStatus status;
    if (deviceNamespaceKind(wide, &status.kind)) return status;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) {
        const DWORD error = GetLastError();
        // A file that some process holds open without sharing (the page file) is still listed in
        // its folder, where its attributes can be read without opening it.
        WIN32_FIND_DATAW found{};
        const HANDLE search = error == ERROR_SHARING_VIOLATION && wide.find_first_of(L"*?") == std::wstring::npos
                                  ? FindFirstFileW(wide.c_str(), &found)
                                  : INVALID_HANDLE_VALUE;
        if (search == INVALID_HANDLE_VALUE) return missing(error);
        FindClose(search);
        data.dwFileAttributes = found.dwFileAttributes;
        data.nFileSizeHigh = found.nFileSizeHigh;
        data.nFileSizeLow = found.nFileSizeLow;
        data.ftLastWriteTime = found.ftLastWriteTime;
    }
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && reparseKind(wide, &status.kind)) return status;
    status = statusOf(data.dwFileAttributes, data.nFileSizeHigh, data.nFileSizeLow);
    status.modified = writeTime(data.ftLastWriteTime);
    return status;
}

FileStatus fileStatus(const std::string& path) {
    const std::wstring wide = widened(path);
    if (wide.empty()) return missing(ERROR_FILE_NOT_FOUND);
    FileStatus status;
    if (deviceNamespaceKind(wide, &status.kind)) return status;
    // Opened for its attributes only (no reading, so no share mode of another process stands in
    // the way), links followed; a folder opens only with backup semantics.
    const HANDLE h = CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        BY_HANDLE_FILE_INFORMATION info{};
        switch (GetFileType(h)) {
            case FILE_TYPE_DISK:
                if (GetFileInformationByHandle(h, &info)) {
                    status = statusOf(info.dwFileAttributes, info.nFileSizeHigh, info.nFileSizeLow);
                    status.identity = (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
                    status.modified = writeTime(info.ftLastWriteTime);
                } else
                    status = missing(GetLastError());
                break;
            case FILE_TYPE_PIPE: status.kind = FileKind::Fifo; break;  // a link to a pipe
            case FILE_TYPE_CHAR: status.kind = FileKind::Device; break;
            default: status.kind = FileKind::Other; break;
        }
        CloseHandle(h);
        return status;
    }
    const DWORD error = GetLastError();
    const FileStatus own = ownFileStatus(path);
    if (own.kind == FileKind::Link) {
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) status.kind = FileKind::DanglingLink;
        status.error = errnoFromWindowsError(error);
        return status;
    }
    // Something is there that may not be opened even for its attributes: what its folder lists
    // about it is all there is to tell.
    if (own.kind != FileKind::Missing) return own;
    return missing(error);
}
