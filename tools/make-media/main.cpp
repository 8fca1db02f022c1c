// make-media: writes the demo's sample data folder (songs and credit cards).
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "media/media_set.h"
#include "shell/media_paths.h"  // Required for: the file names the demo reads

namespace {

// The one flag shared by the signal handler and the running job: the handler sets it, and main
// passes its address on through options.cancel. It is atomic because a signal can arrive at any
// moment, and static, so the pointer stays valid for the whole call.
std::atomic<bool> interrupted{false};

// The first Ctrl-C lets the songs in progress finish (a second or two) and removes the temporary
// folder; a second one stops at once and leaves it behind, still never a half data folder.
void onSignal(int signal) {
    interrupted.store(true);
    // The reset covers only the signal that arrived: after a Ctrl-C, a first SIGTERM still comes
    // here and sets the flag again, while a second Ctrl-C meets the default action and ends the
    // process.
    std::signal(signal, SIG_DFL);
}

// Song numbers run 1..kSongFileCount, like the files.
const std::string kSongNumbers = "1.." + std::to_string(kSongFileCount);

// The name it was started by: make-media in the build tree, halcyone-make-media once installed.
std::string programName = "make-media";

// Has to run before usage, versionText or usageError, which print programName. A null or empty
// argv[0] keeps the default.
void setProgramName(const char* argv0) {
    if (!argv0 || !*argv0) return;
    const std::string path = argv0;
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is kept.
    // In "build/make-media" the slash is at 5 and the name starts at 6.
    programName = path.substr(path.find_last_of('/') + 1);
}

// The file names come from the demo's own list, so the help names what the demo reads; the
// pictures' line is wrapped to stay within 80 columns.
std::string usage() {
    // As wide as the "  pictures    " label (2 + 8 + 4), so wrapped names line up under the first
    // one.
    const std::string indent(14, ' ');
    std::string pictures = "  pictures    ";
    std::size_t lineStart = 0;
    bool first = true;
    for (const char* name : kPictureFiles) {
        // The current line, a space and the next name may take 78 columns together. At 65 columns
        // a name of 12 still fits (65 + 1 + 12 = 78); one of 13 starts a new line.
        if (!first && pictures.size() - lineStart + 1 + std::strlen(name) > 78) {
            pictures += "\n" + indent;
            // Points just past the line break, so the indent counts towards the new line's width.
            lineStart = pictures.size() - indent.size();
        } else if (!first) {
            pictures += " ";
        }
        pictures += name;
        first = false;
    }
    return "Usage: " + programName +
           " DIR [OPTION]...\n"
           "Writes the sample data folder of the halcyone demo into DIR: eleven\n"
           "synthesised songs (drums, bass, chords; one to two minutes each, mastered to\n"
           "-11 LUFS, 192 kbit/s) and the seven credit cards (white text on black).\n"
           "\n"
           "  songs       " +
           songFileName(0) + " .. " + songFileName(kSongFileCount - 1) + "\n" + pictures +
           "\n"
           "\n"
           "The output is the same, byte for byte, on every run. DIR must not exist yet\n"
           "(or be empty): the files are built in DIR.partial-XXXXXX next to it and\n"
           "renamed at the end, so an interrupted run leaves no half data folder.\n"
           "\n"
           "Options:\n"
           "      --seconds N    make every song N seconds long (0.5 to 3600), e.g. 2\n"
           "                     for quick tests\n"
           "      --songs LIST   write only these songs, e.g. 1,2 (numbers " +
           kSongNumbers +
           ");\n"
           "                     the pictures are always written\n"
           "      --threads N    songs rendered at once (default 2)\n"
           "  -h, --help         print this help and exit\n"
           "  -V, --version      print the version and the licence, and exit\n"
           "\n"
           "Exit status:\n"
           "  0    the set was written\n"
           "  1    it could not be (one line on stderr says why); no half set is left\n"
           "  2    bad command line\n"
           "\n"
           "Examples:\n"
           "  Write the set where halcyone finds it for the user who runs it:\n"
           "    " +
           programName +
           " ~/.local/share/halcyone\n"
           "\n"
           "  A quick set of two-second songs for tests:\n"
           "    " +
           programName +
           " /tmp/media --seconds 2\n"
           "\n"
           "Report bugs to the project's issue tracker; the section \"Reporting a bug\" of\n"
           "the README (/usr/share/doc/halcyone/README.md.gz) says what to include.\n";
}

std::string versionText() {
    return programName + " " HALCYONE_VERSION
                         "\n"
                         "Copyright (C) 2026 The Halcyone developers\n"
                         "License: MIT. The program may be used, copied, changed and passed on; it comes\n"
                         "with no warranty.\n";
}

int usageError(const std::string& message) {
    std::cerr << programName << ": " << message << " (see " << programName << " --help)\n";
    return 2;
}

// strtod stops at the first character it cannot use, so end must have reached the terminator:
// "2.5" passes, "2s" fails. errno is cleared first because strtod sets it on overflow but does not
// reset it. "inf" and "nan" do parse, so callers check the range themselves.
bool parseNumber(const std::string& text, double* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    *value = std::strtod(text.c_str(), &end);
    return errno == 0 && end && *end == '\0';
}

// Appends to the list, so repeated --songs options add up; order and duplicates are kept. An empty
// item, as in "1,,2", fails in parseNumber.
bool parseSongs(const std::string& text, std::vector<int>* songs) {
    std::stringstream stream(text);
    std::string item;
    while (std::getline(stream, item, ',')) {
        double number = 0;
        if (!parseNumber(item, &number) || number != static_cast<int>(number) || number < 1 || number > kSongFileCount)
            return false;
        songs->push_back(static_cast<int>(number));
    }
    // getline yields no empty item after a final comma, so "1,2," would otherwise pass as 1 and 2.
    // The check for an empty list comes first because back() must not be called on an empty
    // string.
    return !songs->empty() && text.back() != ',';
}

}  // namespace

int main(int argc, char** argv) {
    setProgramName(argc > 0 ? argv[0] : nullptr);
    std::string dir;
    MediaSetOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it again as the folder. A leading dash is not special here: in "--songs --threads"
        // the second word goes to parseSongs, which rejects it.
        auto value = [&](std::string* out) {
            if (i + 1 >= argc) return false;
            *out = argv[++i];
            return true;
        };
        std::string text;
        if (arg == "-h" || arg == "--help") {
            std::cout << usage();
            return 0;
        } else if (arg == "-V" || arg == "--version") {
            std::cout << versionText();
            return 0;
        } else if (arg == "--seconds") {
            // The negated comparison also turns away NaN, for which "< 0.5" would be false;
            // infinity fails the upper limit.
            if (!value(&text) || !parseNumber(text, &options.seconds) || !(options.seconds >= 0.5) ||
                options.seconds > 3600)
                return usageError("--seconds needs a length from 0.5 to 3600");
        } else if (arg == "--songs") {
            if (!value(&text) || !parseSongs(text, &options.songs))
                return usageError("--songs needs a list of song numbers " + kSongNumbers + " such as 1,2");
        } else if (arg == "--threads") {
            // Read as a double to share parseNumber: "4" and "4.0" both pass, while "2.5" fails
            // because it differs from its whole part 2.
            double threads = 0;
            if (!value(&text) || !parseNumber(text, &threads) || threads != static_cast<int>(threads) || threads < 1 ||
                threads > 64)
                return usageError("--threads needs a count from 1 to 64");
            options.threads = static_cast<int>(threads);
        } else if (!arg.empty() && arg[0] == '-') {
            return usageError("unknown option '" + arg + "'");
        } else if (dir.empty()) {
            dir = arg;
        } else {
            return usageError("one data folder only, not also '" + arg + "'");
        }
    }
    // An empty argument also ends up here, since it leaves dir empty.
    if (dir.empty()) return usageError("no data folder given");

    // Installed after the command line is accepted and before the work starts; until here a Ctrl-C
    // simply ends the program.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    options.cancel = &interrupted;
    std::string error;
    if (!makeMediaSet(dir, options, &std::cerr, &error)) {
        std::cerr << programName << ": " << error << '\n';
        return 1;
    }
    return 0;
}
