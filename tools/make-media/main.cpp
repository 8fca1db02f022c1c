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

std::atomic<bool> interrupted{false};

// The first Ctrl-C lets the songs in progress finish (a second or two) and removes the temporary
// folder; a second one stops at once and leaves it behind, still never a half data folder.
void onSignal(int signal) {
    interrupted.store(true);
    std::signal(signal, SIG_DFL);
}

// Song numbers run 1..kSongFileCount, like the files.
const std::string kSongNumbers = "1.." + std::to_string(kSongFileCount);

// The file names come from the demo's own list, so the help names what the demo reads.
std::string usage() {
    std::string pictures;
    for (const char* name : kPictureFiles) pictures += std::string(pictures.empty() ? "" : " ") + name;
    return "usage: make-media DIR [--seconds N] [--songs LIST] [--threads N]\n"
           "\n"
           "Writes the demo's data folder DIR: the synthesised songs (one to two minutes each, mastered to\n"
           "-11 LUFS, 192 kbit/s) and the credit cards:\n"
           "  " +
           songFileName(0) + " .. " + songFileName(kSongFileCount - 1) +
           "\n"
           "  " +
           pictures +
           "\n"
           "The output is the same on every run. DIR must not exist yet (or be empty); the files are built\n"
           "in DIR.partial-XXXXXX next to it and renamed at the end, so an interrupted run leaves no half\n"
           "data folder.\n"
           "\n"
           "  --seconds N    make every song N seconds long (0.5 .. 3600), e.g. 2 for quick tests\n"
           "  --songs LIST   write only these songs, e.g. 1,2 (numbers " +
           kSongNumbers +
           "); the pictures are always written\n"
           "  --threads N    songs rendered at once (default 2)\n"
           "  -h, --help     show this help\n";
}

int usageError(const std::string& message) {
    std::cerr << "make-media: " << message << " (see make-media --help)\n";
    return 2;
}

bool parseNumber(const std::string& text, double* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    *value = std::strtod(text.c_str(), &end);
    return errno == 0 && end && *end == '\0';
}

bool parseSongs(const std::string& text, std::vector<int>* songs) {
    std::stringstream stream(text);
    std::string item;
    while (std::getline(stream, item, ',')) {
        double number = 0;
        if (!parseNumber(item, &number) || number != static_cast<int>(number) || number < 1 || number > kSongFileCount)
            return false;
        songs->push_back(static_cast<int>(number));
    }
    return !songs->empty() && text.back() != ',';
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir;
    MediaSetOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string* out) {
            if (i + 1 >= argc) return false;
            *out = argv[++i];
            return true;
        };
        std::string text;
        if (arg == "-h" || arg == "--help") {
            std::cout << usage();
            return 0;
        } else if (arg == "--seconds") {
            if (!value(&text) || !parseNumber(text, &options.seconds) || !(options.seconds >= 0.5) ||
                options.seconds > 3600)
                return usageError("--seconds needs a length from 0.5 to 3600");
        } else if (arg == "--songs") {
            if (!value(&text) || !parseSongs(text, &options.songs))
                return usageError("--songs needs a list of song numbers " + kSongNumbers + " such as 1,2");
        } else if (arg == "--threads") {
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
    if (dir.empty()) return usageError("no data folder given");

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    options.cancel = &interrupted;
    std::string error;
    if (!makeMediaSet(dir, options, &std::cerr, &error)) {
        std::cerr << "make-media: " << error << '\n';
        return 1;
    }
    return 0;
}
