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
           "  --verbose                print the chosen settings before the run\n"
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
    auto fail = [&](const std::string& message) {
        *error = message;
        return false;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const char** v) {
            if (i + 1 >= argc) return false;
            *v = argv[++i];
            return true;
        };
        const char* v = nullptr;
        long n = 0;
        if (arg == "--no-dialog") {
            c.showDialog = false;
        } else if (arg == "--windowed" || arg == "--fullscreen") {
            if (c.fullscreenGiven && c.fullscreen != (arg == "--fullscreen"))
                return fail("--windowed and --fullscreen exclude each other");
            c.fullscreenGiven = true;
            c.fullscreen = arg == "--fullscreen";
        } else if (arg == "--resolution") {
            if (!value(&v)) return fail("--resolution needs a value: 1024x768 or 1280x1024");
            if (std::strcmp(v, "1024x768") == 0) {
                c.width = 1024;
                c.height = 768;
            } else if (std::strcmp(v, "1280x1024") == 0) {
                c.width = 1280;
                c.height = 1024;
            } else {
                return fail(std::string("bad --resolution '") + v + "': use 1024x768 or 1280x1024");
            }
            c.resolutionGiven = true;
        } else if (arg == "--fsaa") {
            if (!value(&v) || !parseInt(v, 0, 4, &n) || (n != 0 && n != 2 && n != 4))
                return fail("--fsaa takes 0, 2 or 4");
            c.fsaaGiven = true;
            c.fsaaSamples = int(n);
        } else if (arg == "--no-music") {
            c.noMusic = true;
        } else if (arg == "--seed") {
            if (!value(&v) || !parseInt(v, 0, long(UINT32_MAX), &n))
                return fail("--seed takes an unsigned 32-bit number");
            c.seedGiven = true;
            c.seed = std::uint32_t(n);
        } else if (arg == "--data") {
            if (!value(&v) || *v == '\0') return fail("--data needs a folder");
            c.dataDir = v;
        } else if (arg == "--verbose") {
            c.verbose = true;
        } else if (arg == "--print-plan") {
            c.printPlan = true;
        } else if (arg == "--render") {
            if (!value(&v) || *v == '\0') return fail("--render needs an output file");
            c.renderFile = v;
        } else if (arg == "--frames") {
            if (!value(&v) || *v == '\0') return fail("--frames needs a folder");
            c.framesDir = v;
        } else if (arg == "--fps") {
            if (!value(&v) || !parseInt(v, 1, 240, &n)) return fail("--fps takes a number from 1 to 240");
            c.fps = int(n);
        } else if (arg == "--size") {
            if (!value(&v) || !parseSize(v, &c.outWidth, &c.outHeight))
                return fail("--size takes WxH, for instance 640x480");
            c.sizeGiven = true;
        } else if (arg == "--from") {
            if (!value(&v) || !parseInt(v, 0, INT_MAX, &n)) return fail("--from takes milliseconds");
            c.fromGiven = true;
            c.fromMs = int(n);
        } else if (arg == "--to") {
            if (!value(&v) || !parseInt(v, 0, INT_MAX, &n)) return fail("--to takes milliseconds");
            c.toGiven = true;
            c.toMs = int(n);
        } else if (arg == "--help" || arg == "-h") {
            c.help = true;
        } else if (arg == "--version") {
            c.version = true;
        } else {
            return fail("unknown option '" + arg + "' (see --help)");
        }
    }
    if (!c.renderFile.empty() && !c.framesDir.empty()) return fail("--render and --frames exclude each other");
    if (c.fromGiven && c.toGiven && c.fromMs >= c.toMs) return fail("--from must lie before --to");
    if (!c.offline() && (c.sizeGiven || c.fromGiven || c.toGiven))
        return fail("--size, --from and --to only apply with --render or --frames");
    *out = c;
    return true;
}
