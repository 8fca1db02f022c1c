#include "shell/screen_saver_arguments.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <limits>

namespace {

bool endsWithIgnoringCase(const std::string& text, const std::string& end) {
    if (text.size() < end.size()) return false;
    for (std::size_t i = 0; i < end.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - end.size() + i])) != end[i]) return false;
    return true;
}

// A window handle as control panels write it: decimal, or hexadecimal after 0x. Handles are
// never 0.
bool parseWindowHandle(const std::string& text, std::uintptr_t* handle) {
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return false;
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, hex ? 16 : 10);
    if (errno != 0 || *end != '\0' || value == 0 || value > std::numeric_limits<std::uintptr_t>::max()) return false;
    *handle = std::uintptr_t(value);
    return true;
}

}  // namespace

bool isScreenSaverProgramName(const std::string& path) { return endsWithIgnoringCase(path, ".scr"); }

bool parseScreenSaverArguments(const std::vector<std::string>& arguments, ScreenSaverArguments* out,
                               std::string* error) {
    *out = ScreenSaverArguments();
    std::size_t used = 0;
    // "/x" and "-x" are the saver's; "--verbose" and the like go to the option parser.
    const std::string first = arguments.empty() ? std::string() : arguments[0];
    const bool saverForm = first.size() >= 2 && (first[0] == '/' || (first[0] == '-' && first[1] != '-'));
    if (saverForm) {
        used = 1;
        if (first.size() > 2 && first[2] != ':') {
            *error = "unknown screen saver option '" + first + "' (use /s, /p HWND or /c)";
            return false;
        }
        const char letter = char(std::tolower(static_cast<unsigned char>(first[1])));
        const std::string attached = first.size() > 2 ? first.substr(3) : std::string();
        switch (letter) {
            case 's':
                if (first.size() > 2) {
                    *error = "'" + first + "' takes no window handle (use /s)";
                    return false;
                }
                out->mode = ScreenSaverMode::FullScreen;
                break;
            case 'c':
                // The control panel's window would own a dialog of its own; ours stands alone.
                out->mode = ScreenSaverMode::Settings;
                break;
            case 'p': {
                out->mode = ScreenSaverMode::Preview;
                std::string handle = attached;
                if (first.size() == 2) {
                    if (arguments.size() < 2) {
                        *error = "'" + first + "' needs the handle of the window to preview in (/p HWND)";
                        return false;
                    }
                    handle = arguments[1];
                    used = 2;
                }
                if (!parseWindowHandle(handle, &out->previewParent)) {
                    *error = "'" + handle + "' is not a window handle (a number, decimal or 0x hexadecimal)";
                    return false;
                }
                break;
            }
            default:
                *error = "unknown screen saver option '" + first + "' (use /s, /p HWND or /c)";
                return false;
        }
    }
    out->rest.assign(arguments.begin() + std::ptrdiff_t(used), arguments.end());
    return true;
}
