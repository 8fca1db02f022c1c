#include "os/program_folder.h"

#include <windows.h>

#include <cwchar>
#include <initializer_list>

#include "os/windows/utf16.h"

std::string programPath() {
    // The path may be longer than MAX_PATH: the buffer grows until the whole of it fits.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, &path[0], DWORD(path.size()));
        if (n == 0) return "";
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        if (path.size() >= 32768) return "";
        path.resize(path.size() * 2);
    }
    return narrowed(path);
}

std::string programFolder() {
    const std::string self = programPath();
    const size_t slash = self.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : self.substr(0, slash);
}

namespace {

bool isRegularFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0)
        return false;
    // The device names (NUL, CON, COM1, ...) are devices in every folder and with any extension,
    // and their attributes do not always say so: ask what the opened name is.
    const HANDLE file =
        CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool onDisk = GetFileType(file) == FILE_TYPE_DISK;
    CloseHandle(file);
    return onDisk;
}

bool endsWithNoCase(const std::wstring& text, const wchar_t* suffix) {
    const size_t n = std::wcslen(suffix);
    return text.size() > n && _wcsicmp(text.c_str() + text.size() - n, suffix) == 0;
}

}  // namespace

// What CreateProcess starts: a program (.exe, .com) or a script that it hands to cmd (.bat, .cmd).
// A name without an extension is the program with ".exe" added, as CreateProcess itself and the
// command line read it ("tools/make-media" for "tools/make-media.exe"). PATHEXT is not consulted:
// it names what the shell runs, which includes scripts that CreateProcess does not start.
bool isExecutableFile(const std::string& path) {
    const std::wstring wide = widened(path);
    if (wide.empty()) return false;
    for (const wchar_t* extension : {L".exe", L".com", L".bat", L".cmd"})
        if (endsWithNoCase(wide, extension)) return isRegularFile(wide);
    const size_t slash = wide.find_last_of(L"\\/:");
    const size_t dot = wide.find_last_of(L'.');
    const bool hasExtension = dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash + 1);
    return !hasExtension && isRegularFile(wide + L".exe");
}
