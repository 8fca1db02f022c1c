/*
 * Gives the seam tests a folder of their own, conversion between UTF-8 and UTF-16, and file
 * contents as strings. The folder's path is kept in UTF-8, the form the seam takes, and is widened
 * again for direct system calls, including those that delete the tree at the end. File contents
 * are read through the seam itself, and a failed read comes back as text in angle brackets, so a
 * comparison in a test shows the cause.
 */
#include "seam_fixtures.h"

#include <windows.h>

#include <cstdint>

#include "os/file_io.h"
#include "os/program_folder.h"

namespace {

// With a length of -1 the count includes the terminator: "ü" gives n = 3 and a string of 2 bytes.
// A failed conversion gives 0 and an empty string.
std::string narrow(const std::wstring& text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string s(n > 0 ? size_t(n - 1) : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &s[0], n, nullptr, nullptr);
    return s;
}

void removeTree(const std::wstring& folder) {
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            // In a do-while loop, continue still evaluates the condition, so the search moves on
            // to the next entry.
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L"\\" + name;
            // A link to a folder is removed as itself, never followed.
            const bool subfolder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            const bool link = (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
            if (subfolder && !link)
                removeTree(path);
            else if (subfolder)
                RemoveDirectoryW(path.c_str());
            else
                DeleteFileW(path.c_str());
        } while (FindNextFileW(search, &entry));
        // Closed before the folder is removed, since an open search can keep it in use.
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

}  // namespace

// The process id keeps test programs running side by side apart, and the counter does so for
// folders within one process. A name left by an earlier run is skipped by trying the next number;
// any other error leaves the path empty.
ScratchFolder::ScratchFolder() {
    static unsigned counter = 0;
    wchar_t temp[MAX_PATH + 1];
    const DWORD n = GetTempPathW(MAX_PATH + 1, temp);
    const std::wstring base =
        std::wstring(temp, n) + L"halcyone-seams-\u00fc\u20ac-" + std::to_wstring(GetCurrentProcessId()) + L"-";
    for (;;) {
        const std::wstring folder = base + std::to_wstring(counter++);
        if (CreateDirectoryW(folder.c_str(), nullptr)) {
            path_ = narrow(folder);
            return;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS) return;
    }
}

ScratchFolder::~ScratchFolder() {
    // With an empty path the search would be for "\*", the root of the current drive.
    if (!path_.empty()) removeTree(wide(path_));
}

std::wstring wide(const std::string& utf8) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    std::wstring w(n > 0 ? size_t(n - 1) : 0, L'\0');
    if (n > 1) MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, &w[0], n);
    return w;
}

std::string readWholeFile(const std::string& path) {
    std::int64_t size = 0;
    std::string reason;
    const int fd = openFileToRead(path, &size, &reason);
    if (fd < 0) return "<" + reason + ">";
    std::string text(size_t(size), '\0');
    // An empty file skips the read and gives an empty string.
    if (size > 0 && !readAt(fd, &text[0], text.size(), 0)) text = "<a short read>";
    closeFile(fd);
    return text;
}

std::string textOf(int fd) {
    const std::int64_t size = sizeOfFile(fd);
    std::string text(size > 0 ? size_t(size) : 0, '\0');
    if (!text.empty() && !readAt(fd, &text[0], text.size(), 0)) return "<a short read>";
    return text;
}

std::string helperProgram() { return programFolder() + "\\seam-helper.exe"; }

bool runningUnderWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}
