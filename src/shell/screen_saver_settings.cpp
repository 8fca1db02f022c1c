/*
 * Reads and writes the saver's settings as a small INI file. Loading checks the size, reads the
 * whole file and hands the text to the parser; if a step fails, the caller gets the defaults and a
 * warning. Saving formats the settings, writes them to a temporary file and commits it only after
 * the write and the close have succeeded. Formatter and parser must agree on key names and values,
 * since the one's output is the other's input.
 */
#include "shell/screen_saver_settings.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "io/staged_path.h"      // Required for: StagedPath
#include "os/file_io.h"          // Required for: openFileToRead, readSome, writeAll, closeFile
#include "os/file_status.h"      // Required for: fileStatus
#include "os/settings_folder.h"  // Required for: userSettingsFile, makeFolders

namespace {

// Far more than the three lines it holds: anything larger was never written by the dialog.
constexpr std::int64_t kLargestFile = 64 * 1024;

// Carriage returns count as blanks, so files with CRLF line ends parse like those with plain line
// feeds.
std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Takes plain digits only, without a sign; leading zeros pass, so "030" is 30. The limit of six
// characters keeps atoi within int. *value changes only on success.
bool parseInteger(const std::string& text, int low, int high, int* value) {
    if (text.empty() || text.size() > 6) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    const int n = std::atoi(text.c_str());
    if (n < low || n > high) return false;
    *value = n;
    return true;
}

// The folder part of a path, for making it: up to the last separator of either system.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    // A bare file name or a file directly under "/" gives an empty result, which tells the save
    // that there is no folder to make.
    return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

}  // namespace

bool operator==(const ScreenSaverSettings& a, const ScreenSaverSettings& b) {
    return a.sound == b.sound && a.fsaaSamples == b.fsaaSamples && a.maxFps == b.maxFps;
}

// Values collect in a separate record that is copied out only at the end, so one bad line leaves
// *out at the defaults, not half read. Empty text is valid, and of a repeated key the last one
// wins.
bool parseScreenSaverSettings(const std::string& text, ScreenSaverSettings* out, std::string* error) {
    *out = ScreenSaverSettings();
    ScreenSaverSettings read;
    bool ours = true;  // keys before any section header count as ours
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        // Tested before comments are cut off, so a zero byte inside a comment is refused too.
        if (line.find('\0') != std::string::npos) {
            *error = where + "not text";
            return false;
        }
        const std::size_t comment = line.find_first_of(";#");
        if (comment != std::string::npos) line.erase(comment);
        line = trimmed(line);
        if (line.empty()) continue;
        if (line.front() == '[') {
            if (line.back() != ']') {
                *error = where + "a section header without its ']'";
                return false;
            }
            // A lone "[" has failed the test above, so the line has at least two characters here
            // and the length cannot wrap.
            ours = trimmed(line.substr(1, line.size() - 2)) == "Halcyone";
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0) {
            *error = where + "not a 'key=value' line";
            return false;
        }
        // Lines of other sections must still have the key=value shape; only their contents are
        // ignored.
        if (!ours) continue;
        const std::string key = trimmed(line.substr(0, equals));
        const std::string value = trimmed(line.substr(equals + 1));
        int n = 0;
        if (key == "sound") {
            if (!parseInteger(value, 0, 1, &n)) {
                *error = where + "sound is '" + value + "', not 0 or 1";
                return false;
            }
            read.sound = n == 1;
        } else if (key == "fsaa") {
            // The range alone would let 1 and 3 through, so they are ruled out by name.
            if (!parseInteger(value, 0, 4, &n) || n == 1 || n == 3) {
                *error = where + "fsaa is '" + value + "', not 0, 2 or 4";
                return false;
            }
            read.fsaaSamples = n;
        } else if (key == "max-fps") {
            if (!parseInteger(value, kMinSaverFps, kMaxSaverFps, &n)) {
                *error = where + "max-fps is '" + value + "', not a number from " + std::to_string(kMinSaverFps) +
                         " to " + std::to_string(kMaxSaverFps);
                return false;
            }
            read.maxFps = n;
        }
        // Any other key is a later version's: passed over.
    }
    *out = read;
    return true;
}

std::string formatScreenSaverSettings(const ScreenSaverSettings& s) {
    return "[Halcyone]\r\nsound=" + std::to_string(s.sound ? 1 : 0) + "\r\nfsaa=" + std::to_string(s.fsaaSamples) +
           "\r\nmax-fps=" + std::to_string(s.maxFps) + "\r\n";
}

ScreenSaverSettings loadScreenSaverSettings(const std::string& path, std::string* warning) {
    warning->clear();
    ScreenSaverSettings settings;
    const FileStatus status = fileStatus(path);
    // Only a file that does not exist is passed over in silence; anything else goes on to the open
    // below, which can report it.
    if (status.kind == FileKind::Missing && status.error == ENOENT) return settings;  // never saved yet
    const std::string cannot = "cannot read the screen saver settings " + path + ": ";
    const std::string defaults = "; using the defaults";
    std::int64_t size = 0;
    std::string reason;
    const int fd = openFileToRead(path, &size, &reason);
    if (fd < 0) {
        *warning = cannot + (reason.empty() ? std::strerror(errno) : reason) + defaults;
        return settings;
    }
    if (size > kLargestFile) {
        closeFile(fd);
        *warning = cannot + "it is " + std::to_string(size) + " bytes, too large for a settings file" + defaults;
        return settings;
    }
    std::string text(std::size_t(size), '\0');
    std::int64_t got = 0;
    // One read may return less than was asked for, and the file may have shrunk since its size was
    // taken.
    while (got < size) {
        const std::int64_t n = readSome(fd, &text[std::size_t(got)], std::size_t(size - got));
        if (n < 0) {
            // Kept because closing the file may overwrite errno.
            const int readErrno = errno;
            closeFile(fd);
            *warning = cannot + std::strerror(readErrno) + defaults;
            return settings;
        }
        if (n == 0) break;
        got += n;
    }
    closeFile(fd);
    // Cuts off the zero bytes left after an early end, which the parser would refuse as not text.
    text.resize(std::size_t(got));
    std::string error;
    if (!parseScreenSaverSettings(text, &settings, &error)) *warning = "screen saver settings " + path + ", " + error + defaults;
    return settings;
}

bool saveScreenSaverSettings(const std::string& path, const ScreenSaverSettings& settings, std::string* error) {
    const std::string cannot = "cannot save the screen saver settings " + path + ": ";
    const std::string folder = folderOf(path);
    if (!folder.empty() && !makeFolders(folder)) {
        *error = cannot + std::strerror(errno);
        return false;
    }
    StagedPath staged;
    const int fd = staged.createTemporary(path);
    if (fd < 0) {
        *error = cannot + std::strerror(errno);
        return false;
    }
    const std::string text = formatScreenSaverSettings(settings);
    const bool written = writeAll(fd, text.data(), text.size());
    const int writeErrno = errno;
    // closeFile comes first in the test so that the descriptor is closed even after a failed
    // write; the error told is then the write's own.
    if (!closeFile(fd) || !written) {
        *error = cannot + std::strerror(written ? errno : writeErrno);
        return false;  // the temporary goes with `staged`
    }
    if (!staged.commit()) {
        *error = cannot + std::strerror(errno);
        return false;
    }
    return true;
}

std::string userScreenSaverSettingsPath() { return userSettingsFile("screensaver.ini"); }
