/*
 * Converts text between UTF-8 and UTF-16 in two passes, one that measures and one that fills;
 * empty input, input longer than INT_MAX units and a failed measurement all give an empty string.
 */
#include "os/windows/utf16.h"

#include <windows.h>

#include <climits>

std::wstring widened(const std::string& utf8) {
    if (utf8.empty() || utf8.size() > size_t(INT_MAX)) return std::wstring();
    // Because the length is passed explicitly, the count includes no terminator and the string
    // ends up exactly as long as the text.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    if (length <= 0) return std::wstring();
    std::wstring wide(size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), &wide[0], length);
    return wide;
}

std::string narrowed(const wchar_t* utf16, std::size_t length) {
    if (utf16 == nullptr || length == 0 || length > size_t(INT_MAX)) return std::string();
    const int size = WideCharToMultiByte(CP_UTF8, 0, utf16, int(length), nullptr, 0, nullptr, nullptr);
    if (size <= 0) return std::string();
    std::string utf8(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16, int(length), &utf8[0], size, nullptr, nullptr);
    return utf8;
}

std::string narrowed(const std::wstring& utf16) { return narrowed(utf16.data(), utf16.size()); }
