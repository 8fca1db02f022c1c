/*
 * Splits the command line into the saver's own form, which sets the mode and perhaps the preview
 * window, and the arguments left for the option parser. Only the first argument is tested for that
 * form, and only a bare /p takes a second one. The number of arguments used decides where the rest
 * begins, so a form that takes more must raise it before the copy at the end.
 */
#include "shell/screen_saver_arguments.h"

#include <cctype>
#include <limits>

#include "shell/command_line.h"  // Required for: parseWindowId

namespace {

// Only text is folded to lower case, so end must be given in lower case. The size test keeps the
// subtraction in the loop from wrapping round.
bool endsWithIgnoringCase(const std::string& text, const std::string& end) {
    if (text.size() < end.size()) return false;
    for (std::size_t i = 0; i < end.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - end.size() + i])) != end[i]) return false;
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
        // A longer first argument must have a colon in third place, so "/search" is refused
        // instead of being read as /s.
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
                // The handle follows a colon or is the next argument: "/p:1234" uses one argument,
                // "/p 1234" two.
                if (first.size() == 2) {
                    if (arguments.size() < 2) {
                        *error = "'" + first + "' needs the handle of the window to preview in (/p HWND)";
                        return false;
                    }
                    handle = arguments[1];
                    used = 2;
                }
                std::uint64_t parent = 0;
                // Where uintptr_t has 32 bits, a handle above 0xFFFFFFFF is refused here, as the
                // cast below would cut it to a different number.
                if (!parseWindowId(handle, &parent) || parent > std::numeric_limits<std::uintptr_t>::max()) {
                    *error = "'" + handle + "' is not a window handle (a number, decimal or 0x hexadecimal)";
                    return false;
                }
                out->previewParent = std::uintptr_t(parent);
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
