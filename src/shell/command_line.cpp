#include "shell/command_line.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

bool parseInt(const char* text, long min, long max, long* value) {
    if (text == nullptr || *text == '\0') return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || v < min || v > max) return false;
    *value = v;
    return true;
}

bool parseSize(const char* text, int* width, int* height) {
    if (text == nullptr) return false;
    const char* x = std::strchr(text, 'x');
    if (x == nullptr) return false;
    const std::string w(text, x);
    long wv = 0, hv = 0;
    if (!parseInt(w.c_str(), 16, 16384, &wv) || !parseInt(x + 1, 16, 16384, &hv)) return false;
    *width = int(wv);
    *height = int(hv);
    return true;
}

// One option of the table below. A flag applies at once; an option with a value takes the next
// argument whatever it looks like. apply() returns false when the option will not do, with a message
// of its own in *error or, when it leaves that empty, the option's `complaint` (the message for a
// missing value too). A flag has no complaint: its apply() words its own refusal.
struct Option {
    const char* name;
    bool takesValue;
    const char* complaint;
    bool (*apply)(const char* value, CommandLine* c, std::string* error);
};

bool setFullscreen(bool fullscreen, CommandLine* c, std::string* error) {
    if (c->fullscreenGiven && c->fullscreen != fullscreen) {
        *error = "--windowed and --fullscreen exclude each other";
        return false;
    }
    c->fullscreenGiven = true;
    c->fullscreen = fullscreen;
    return true;
}

bool setResolution(const char* v, CommandLine* c, std::string* error) {
    if (std::strcmp(v, "1024x768") == 0) {
        c->width = 1024;
        c->height = 768;
    } else if (std::strcmp(v, "1280x1024") == 0) {
        c->width = 1280;
        c->height = 1024;
    } else {
        *error = std::string("bad --resolution '") + v + "': use 1024x768 or 1280x1024";
        return false;
    }
    c->resolutionGiven = true;
    return true;
}

// A number in [min, max] into *value, with *given set.
template <typename T>
bool setNumber(const char* v, long min, long max, bool* given, T* value) {
    long n = 0;
    if (!parseInt(v, min, max, &n)) return false;
    *given = true;
    *value = T(n);
    return true;
}

// A flag that sets one member.
template <bool CommandLine::*flag, bool to>
bool setFlag(const char*, CommandLine* c, std::string*) {
    c->*flag = to;
    return true;
}

// A non-empty text into *value.
bool setText(const char* v, std::string* value) {
    if (*v == '\0') return false;
    *value = v;
    return true;
}

const Option kOptions[] = {
    {"--no-dialog", false, nullptr, setFlag<&CommandLine::showDialog, false>},
    {"--windowed", false, nullptr,
     [](const char*, CommandLine* c, std::string* e) { return setFullscreen(false, c, e); }},
    {"--fullscreen", false, nullptr,
     [](const char*, CommandLine* c, std::string* e) { return setFullscreen(true, c, e); }},
    {"--resolution", true, "--resolution needs a value: 1024x768 or 1280x1024", setResolution},
    {"--fsaa", true, "--fsaa takes 0, 2 or 4",
     [](const char* v, CommandLine* c, std::string*) {
         long n = 0;
         if (!parseInt(v, 0, 4, &n) || (n != 0 && n != 2 && n != 4)) return false;
         c->fsaaGiven = true;
         c->fsaaSamples = int(n);
         return true;
     }},
    {"--no-music", false, nullptr, setFlag<&CommandLine::noMusic, true>},
    {"--seed", true, "--seed takes an unsigned 32-bit number",
     [](const char* v, CommandLine* c, std::string*) {
         return setNumber(v, 0, long(UINT32_MAX), &c->seedGiven, &c->seed);
     }},
    {"--data", true, "--data needs a folder",
     [](const char* v, CommandLine* c, std::string*) { return setText(v, &c->dataDir); }},
    {"--verbose", false, nullptr, setFlag<&CommandLine::verbose, true>},
    {"--print-plan", false, nullptr, setFlag<&CommandLine::printPlan, true>},
    {"--render", true, "--render needs an output file",
     [](const char* v, CommandLine* c, std::string*) { return setText(v, &c->renderFile); }},
    {"--frames", true, "--frames needs a folder",
     [](const char* v, CommandLine* c, std::string*) { return setText(v, &c->framesDir); }},
    {"--fps", true, "--fps takes a number from 1 to 240",
     [](const char* v, CommandLine* c, std::string*) {
         long n = 0;
         if (!parseInt(v, 1, 240, &n)) return false;
         c->fps = int(n);
         return true;
     }},
    {"--size", true, "--size takes WxH, for instance 640x480",
     [](const char* v, CommandLine* c, std::string*) {
         if (!parseSize(v, &c->outWidth, &c->outHeight)) return false;
         c->sizeGiven = true;
         return true;
     }},
    {"--from", true, "--from takes milliseconds",
     [](const char* v, CommandLine* c, std::string*) { return setNumber(v, 0, INT_MAX, &c->fromGiven, &c->fromMs); }},
    {"--to", true, "--to takes milliseconds",
     [](const char* v, CommandLine* c, std::string*) { return setNumber(v, 0, INT_MAX, &c->toGiven, &c->toMs); }},
    {"--help", false, nullptr, setFlag<&CommandLine::help, true>},
    {"-h", false, nullptr, setFlag<&CommandLine::help, true>},
    {"--version", false, nullptr, setFlag<&CommandLine::version, true>},
};

const Option* findOption(const char* name) {
    for (const Option& option : kOptions)
        if (std::strcmp(option.name, name) == 0) return &option;
    return nullptr;
}

// The rules that concern more than one option.
bool checkCombination(const CommandLine& c, std::string* error) {
    if (!c.renderFile.empty() && !c.framesDir.empty())
        *error = "--render and --frames exclude each other";
    else if (c.fromGiven && c.toGiven && c.fromMs >= c.toMs)
        *error = "--from must lie before --to";
    else if (!c.offline() && (c.sizeGiven || c.fromGiven || c.toGiven))
        *error = "--size, --from and --to only apply with --render or --frames";
    else
        return true;
    return false;
}

}  // namespace

const char* commandLineUsage() {
    return "usage: halcyone [options]\n"
           "  (no options)             setup dialog, then the demo\n"
           "  --no-dialog              skip the dialog: its defaults, changed by the flags below\n"
           "  --windowed | --fullscreen\n"
           "  --resolution WxH         1024x768 (default) or 1280x1024\n"
           "  --fsaa N                 0, 2 or 4 (default 4)\n"
           "  --no-music               silent run; the songs are still read for their lengths\n"
           "  --seed N                 seed both random generators with N (unsigned 32-bit)\n"
           "  --data DIR               media folder (default ./data)\n"
           "  --verbose                print the chosen settings before the run, frame statistics after\n"
           "  --print-plan             print the run plan and the structure as JSON, then exit\n"
           "  --render FILE.mp4        render the whole demo offline, with its sound, to a video file\n"
           "  --frames DIR             the same, to numbered PNG files and a WAV file\n"
           "  --fps N                  offline frame rate (default 60)\n"
           "  --size WxH               offline picture size (default the resolution)\n"
           "  --from MS --to MS        offline: only this part of the time line\n"
           "  --help, --version\n";
}

bool parseCommandLine(int argc, const char* const* argv, CommandLine* out, std::string* error) {
    CommandLine c;
    for (int i = 1; i < argc; ++i) {
        const Option* option = findOption(argv[i]);
        if (option == nullptr) {
            *error = "unknown option '" + std::string(argv[i]) + "' (see --help)";
            return false;
        }
        const char* value = nullptr;
        if (option->takesValue) {
            if (i + 1 >= argc) {
                *error = option->complaint;
                return false;
            }
            value = argv[++i];
        }
        std::string complaint;
        if (!option->apply(value, &c, &complaint)) {
            *error = complaint.empty() ? option->complaint : complaint;
            return false;
        }
    }
    if (!checkCombination(c, error)) return false;
    *out = c;
    return true;
}
