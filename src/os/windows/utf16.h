#pragma once
// The program's strings are UTF-8 on every system; Windows's own calls take UTF-16. Every call into
// the system goes through its wide ("W") form, so that a name in any script reaches the system as
// the user typed it, whatever the code page of the console or the locale.
#include <string>

// Text that is not valid UTF-8 (or UTF-16) comes out with U+FFFD in place of the bad sequence: a
// path mangled that way names nothing, and the call that uses it fails as for any missing file.
std::wstring widened(const std::string& utf8);
std::string narrowed(const wchar_t* utf16, std::size_t length);
std::string narrowed(const std::wstring& utf16);
