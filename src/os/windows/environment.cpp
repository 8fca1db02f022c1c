#include "os/environment.h"

#include <cstdlib>

#include "os/windows/utf16.h"

// Through the C runtime's wide copy of the environment: _wputenv_s changes the C runtime's
// environment (both its wide and its narrow copy, which getenv() and so SDL read) and the
// process's own, which the programs it starts inherit. SetEnvironmentVariableW would change only
// the latter.

std::string environmentValue(const char* name) {
    const wchar_t* value = _wgetenv(widened(name).c_str());
    return value != nullptr ? narrowed(std::wstring(value)) : std::string();
}

// An empty value removes the variable: Windows has no empty ones. Read back, both are "".
void setEnvironmentValue(const char* name, const std::string& value) {
    _wputenv_s(widened(name).c_str(), widened(value).c_str());
}
