/*
 * Turns argv into a CommandLine, or into a one-line message that names what is wrong with it.
 * CLI11 splits the arguments and calls the handlers that addOptions registers; these check one
 * value at a time and store it, together with a "given" mark where the default alone could not
 * tell. What CLI11 cannot place comes back as extras, which become either the parts of a join or
 * an error with a suggestion. The rules between options run last, on the filled struct, because
 * they need every value and mark in place. The caller's struct is written only on success.
 */
#include "shell/command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "shell/time_argument.h"

namespace {

// 64 bits on every system (long is 32 on some), so the whole unsigned 32-bit range fits.
bool parseInt(const std::string& text, std::int64_t min, std::int64_t max, std::int64_t* value) {
    // strtoll would skip leading blanks and take a '+'; the test of the first character refuses
    // both. A lone "-" passes here but fails below, since nothing is converted and end stays on
    // the dash.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-')) return false;
    // strtoll sets errno on overflow but never clears it, so an old error would otherwise refuse a
    // good number.
    errno = 0;
    char* end = nullptr;
    const std::int64_t v = std::strtoll(text.c_str(), &end, 10);
    // *end must be the terminator, so "12x" is refused rather than read as 12. *value is written
    // only after all the tests pass.
    if (errno != 0 || *end != '\0' || v < min || v > max) return false;
    *value = v;
    return true;
}

// Splits at the first 'x' and has parseInt check each side from 16 to 16384. "640x480" gives 640
// and 480; "640x480x2" leaves "480x2" on the right, which parseInt refuses. Neither output is
// touched unless both sides are good.
bool parseSize(const std::string& text, int* width, int* height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    std::int64_t wv = 0, hv = 0;
    if (!parseInt(text.substr(0, x), 16, 16384, &wv) || !parseInt(text.substr(x + 1), 16, 16384, &hv)) return false;
    *width = int(wv);
    *height = int(hv);
    return true;
}

// A value the option will not take: CLI11 reports the message as it stands.
[[noreturn]] void refuse(const std::string& message) { throw CLI::ValidationError(message); }

// The options that take a value, with the line that says what they want: a missing value and a bad
// one get the same line.
struct ValueOption {
    const char* name;
    const char* complaint;
};

// Three users share this table: complaintFor for bad values, suggestion for the names it may
// propose, and rewordMismatch for CLI11's own errors. A handler that calls
// refuse(complaintFor(name)) needs its name here, because a null result cannot be made into a
// std::string.
const ValueOption kValueOptions[] = {
    {"--resolution", "--resolution needs a value: 1024x768 or 1280x1024"},
    {"--fsaa", "--fsaa takes 0, 2 or 4"},
    {"--seed", "--seed takes an unsigned 32-bit number"},
    {"--data", "--data needs a folder"},
    {"--audio-device", "--audio-device needs a device name, or 'list'"},
    {"--render", "--render needs an output file"},
    {"--frames", "--frames needs a folder"},
    {"--fps", "--fps takes a number from 1 to 240"},
    {"--size", "--size takes WxH, for instance 640x480"},
    {"--from", "--from takes a time: milliseconds, seconds with a fraction (12.5), MM:SS or HH:MM:SS"},
    {"--to", "--to takes a time: milliseconds, seconds with a fraction (12.5), MM:SS or HH:MM:SS"},
    {"--window-id", "--window-id takes a window id: hexadecimal (0x...) or decimal"},
    {"--max-fps", "--max-fps takes a number of frames a second from 0 (no cap) to 240"},
    {"--part", "--part takes K/N: the K-th of N parts, 1 <= K <= N <= 10000, for instance 2/8"},
    {"--join", "--join needs an output file, then the parts to join"},
    {"--jobs", "--jobs takes a number of processes from 1 to 256, or 'auto'"},
    {"--threads", "--threads takes a number of threads from 1 to 256"},
};

// The options without a value, for suggestions and for rewordMismatch, which skips the first two
// characters of each: every name here must start with two dashes.
const char* const kFlags[] = {"--no-dialog", "--windowed", "--fullscreen", "--no-music",    "--verbose",
                              "--print-plan", "--help",    "--version",    "--endless",     "--root",
                              "--sound",      "--progress-lines"};

const char* complaintFor(const std::string& name) {
    for (const ValueOption& option : kValueOptions)
        if (name == option.name) return option.complaint;
    return nullptr;
}

// Edits (insert, delete, replace) between two names: how far a mistyped option is from a real one.
size_t editDistance(const std::string& a, const std::string& b) {
    // One row of the usual edit distance table is enough. After pass i, row[j] is the distance
    // between the first i characters of a and the first j of b; at the start it is j, the
    // insertions that build b from nothing.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        // The value up and to the left, from the previous pass. It has to be carried by hand
        // because row[j - 1] has already been overwritten when row[j] is worked out.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The real option nearest to `typed`, when it is near enough to be the one meant.
std::string suggestion(const std::string& typed) {
    // Cuts off an attached value, so "--sed=5" is compared as "--sed", one edit from "--seed".
    // Without '=', find gives npos and the whole text is kept.
    const std::string name = typed.substr(0, typed.find('='));
    std::vector<std::string> names(std::begin(kFlags), std::end(kFlags));
    for (const ValueOption& option : kValueOptions) names.push_back(option.name);
    std::string best;
    size_t bestDistance = 3;  // more edits than two is another word
    for (const std::string& candidate : names) {
        const size_t d = editDistance(name, candidate);
        // A name typed with one dash, or a unique start of a real one, counts as near.
        const bool prefix = name.size() >= 4 && candidate.compare(0, name.size(), name) == 0;
        const bool oneDash = "-" + name == candidate;
        // A missing dash wins outright: "-seed" scores 0. A start of four characters or more
        // scores 1 however long the rest is, so "--res" finds "--resolution" despite seven missing
        // letters. The first such match keeps its place against later ones: "--window" gives
        // "--windowed", not "--window-id". Otherwise the smaller distance wins, and on a tie the
        // earlier name.
        if (oneDash || (prefix && bestDistance > 1) || d < bestDistance) {
            best = candidate;
            bestDistance = oneDash ? 0 : prefix ? 1 : d;
        }
    }
    return best;
}

// Chooses between an operand and a mistyped option. After "--" even a word with a dash is an
// operand, so no suggestion is looked for.
std::string unknownArgument(const std::string& arg, bool afterDoubleDash) {
    if (afterDoubleDash || arg.empty() || arg[0] != '-')
        return "unexpected argument '" + arg + "': halcyone takes options only (see --help)";
    const std::string near = suggestion(arg);
    if (near.empty()) return "unknown option '" + arg + "' (see --help)";
    return "unknown option '" + arg + "'; did you mean " + near + "? (see --help)";
}

// CLI11's own message for a value that is missing or a flag given one, reworded as this program's.
std::string rewordMismatch(const std::string& what) {
    // Finds which option CLI11's text is about by searching for its name, then swaps in the
    // table's line. Text that matches neither an option nor a flag is returned as it came.
    for (const ValueOption& option : kValueOptions) {
        const std::string name = option.name;
        const size_t at = what.find(name);
        if (at == std::string::npos) continue;
        // "--to" must not match inside another name.
        const char next = at + name.size() < what.size() ? what[at + name.size()] : ' ';
        if (!std::isalnum(static_cast<unsigned char>(next)) && next != '-') return option.complaint;
    }
    for (const char* flag : kFlags)
        if (what.find(std::string(flag + 2) + " was given") != std::string::npos)
            return std::string(flag) + " takes no value";
    return what;
}

// The handlers run later, inside app.parse, when this function has returned. They may therefore
// hold c, which is the caller's object, but no local of this function; c has to outlive the parse.
void addOptions(CLI::App& app, CommandLine& c) {
    // Has to come before the options are added, since each takes the defaults in force when it is
    // created. With it a repeated option is no error: "--seed 1 --seed 2" leaves 2.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // Without disable_flag_override CLI11 would accept "--verbose=false"; with it that is an
    // error, which rewordMismatch turns into "--verbose takes no value".
    auto flag = [&app](const char* names, bool* target) { app.add_flag(names, *target)->disable_flag_override(); };
    app.add_flag_callback("--no-dialog", [&c] { c.showDialog = false; })->disable_flag_override();
    flag("--no-music", &c.noMusic);
    flag("--verbose", &c.verbose);
    flag("--print-plan", &c.printPlan);
    flag("--progress-lines", &c.progressLines);
    flag("-h,--help", &c.help);
    flag("-V,--version", &c.version);

    auto option = [&app](const char* name, std::function<void(const std::string&)> apply) {
        app.add_option_function<std::string>(name, std::move(apply));
    };
    option("--resolution", [&c](const std::string& v) {
        if (v == "1024x768") {
            c.width = 1024;
            c.height = 768;
        } else if (v == "1280x1024") {
            c.width = 1280;
            c.height = 1024;
        } else {
            refuse("bad --resolution '" + v + "': use 1024x768 or 1280x1024");
        }
        // The mark is needed because 1024x768 is also the default: the size alone does not show
        // whether it was asked for.
        c.resolutionGiven = true;
    });
    option("--fsaa", [&c](const std::string& v) {
        std::int64_t n = 0;
        // 1 and 3 lie inside the range and are stopped only by the list after it.
        if (!parseInt(v, 0, 4, &n) || (n != 0 && n != 2 && n != 4)) refuse(complaintFor("--fsaa"));
        c.fsaaGiven = true;
        c.fsaaSamples = int(n);
    });
    option("--seed", [&c](const std::string& v) {
        std::int64_t n = 0;
        // Read in 64 bits, so that 4294967296 and -1 are seen as out of range instead of wrapping.
        // refuse throws, so the lines below run only with a good number.
        if (!parseInt(v, 0, std::int64_t(UINT32_MAX), &n)) refuse(complaintFor("--seed"));
        c.seedGiven = true;
        c.seed = std::uint32_t(n);
    });
    // An empty value is refused because offline(), join() and the audio checks take an empty
    // string to mean that the option was not given. The handler copies the pointers, so name must
    // outlive the parse, as a literal does. given may be null where the text itself is mark
    // enough.
    auto text = [&option](const char* name, std::string* target, bool* given) {
        option(name, [name, target, given](const std::string& v) {
            if (v.empty()) refuse(complaintFor(name));
            *target = v;
            if (given != nullptr) *given = true;
        });
    };
    text("--data", &c.dataDir, &c.dataGiven);
    text("--audio-device", &c.audioDevice, nullptr);
    text("--render", &c.renderFile, nullptr);
    text("--frames", &c.framesDir, nullptr);
    option("--fps", [&c](const std::string& v) {
        std::int64_t n = 0;
        if (!parseInt(v, 1, 240, &n)) refuse(complaintFor("--fps"));
        c.fpsGiven = true;
        c.fps = int(n);
    });
    option("--size", [&c](const std::string& v) {
        if (!parseSize(v, &c.outWidth, &c.outHeight)) refuse(complaintFor("--size"));
        c.sizeGiven = true;
    });
    option("--from", [&c](const std::string& v) {
        if (!parseTimeArgument(v, &c.fromMs)) refuse(complaintFor("--from"));
        c.fromGiven = true;
    });
    option("--part", [&c](const std::string& v) {
        const size_t slash = v.find('/');
        std::int64_t k = 0, n = 0;
        // "2/8" gives 2 and 8; "8/2" fails on k > n, and "2/8/3" fails because "8/3" is no number.
        // K starts at 1, which leaves partIndex 0 free to mean that no part was asked for.
        if (slash == std::string::npos || !parseInt(v.substr(0, slash), 1, 10000, &k) ||
            !parseInt(v.substr(slash + 1), 1, 10000, &n) || k > n)
            refuse(complaintFor("--part"));
        c.partIndex = int(k);
        c.partCount = int(n);
    });
    text("--join", &c.joinFile, nullptr);
    option("--jobs", [&c](const std::string& v) {
        std::int64_t n = 0;
        // "auto" skips the parser and leaves n at 0, the value that jobs uses for it. A typed 0 is
        // refused, so the two cannot be confused.
        if (v != "auto" && !parseInt(v, 1, 256, &n)) refuse(complaintFor("--jobs"));
        c.jobsGiven = true;
        c.jobs = int(n);
    });
    option("--threads", [&c](const std::string& v) {
        std::int64_t n = 0;
        // No separate mark is needed: the least accepted value is 1, so threads > 0 already says
        // that the option was given.
        if (!parseInt(v, 1, 256, &n)) refuse(complaintFor("--threads"));
        c.threads = int(n);
    });
    option("--to", [&c](const std::string& v) {
        if (!parseTimeArgument(v, &c.toMs)) refuse(complaintFor("--to"));
        if (c.toMs == 0) refuse("--to 0 leaves nothing to render: the time line starts at 0");
        c.toGiven = true;
    });

    // Endless play and the screen saver.
    flag("--endless", &c.endless);
    flag("--root", &c.root);
    flag("--sound", &c.sound);
    option("--window-id", [&c](const std::string& v) {
        if (!parseWindowId(v, &c.windowId)) refuse(complaintFor("--window-id"));
        c.windowIdGiven = true;
    });
    option("--max-fps", [&c](const std::string& v) {
        std::int64_t n = 0;
        // 0 is a real choice here, hence the mark: frameCap() then returns 0 for no cap, where a
        // screen saver without the option would get 30.
        if (!parseInt(v, 0, 240, &n)) refuse(complaintFor("--max-fps"));
        c.maxFpsGiven = true;
        c.maxFps = int(n);
    });
}

// The three ways to run, and the flags that mean something in each.
enum class Mode { RealTime, Plan, Offline };

// One row per flag: a test for whether it was given, and the modes in which it has an effect. The
// tests capture nothing, which is what lets them be stored as plain function pointers.
struct FlagUse {
    const char* name;
    bool (*given)(const CommandLine&);
    bool realTime, plan, offline;
};

// The first row that is given but does not apply is the one reported, so the order here decides
// the message. An option without a row is accepted by this check in every mode; --part, --jobs,
// --threads and --progress-lines have their own test in checkPartsCombination.
const FlagUse kFlagUses[] = {
    {"--no-dialog", [](const CommandLine& c) { return !c.showDialog; }, true, false, false},
    {"--windowed", [](const CommandLine& c) { return c.fullscreenGiven && !c.fullscreen; }, true, false, false},
    {"--fullscreen", [](const CommandLine& c) { return c.fullscreenGiven && c.fullscreen; }, true, false, false},
    {"--resolution", [](const CommandLine& c) { return c.resolutionGiven; }, true, true, true},
    {"--fsaa", [](const CommandLine& c) { return c.fsaaGiven; }, true, false, true},
    {"--verbose", [](const CommandLine& c) { return c.verbose; }, true, false, false},
    {"--audio-device", [](const CommandLine& c) { return !c.audioDevice.empty(); }, true, false, false},
    {"--fps", [](const CommandLine& c) { return c.fpsGiven; }, false, false, true},
    {"--size", [](const CommandLine& c) { return c.sizeGiven; }, false, false, true},
    {"--from", [](const CommandLine& c) { return c.fromGiven; }, false, false, true},
    {"--to", [](const CommandLine& c) { return c.toGiven; }, false, false, true},
    {"--endless", [](const CommandLine& c) { return c.endless; }, true, false, false},
    {"--root", [](const CommandLine& c) { return c.root; }, true, false, false},
    {"--window-id", [](const CommandLine& c) { return c.windowIdGiven; }, true, false, false},
    {"--sound", [](const CommandLine& c) { return c.sound; }, true, false, false},
    {"--max-fps", [](const CommandLine& c) { return c.maxFpsGiven; }, true, false, false},
};

std::string unusedFlagMessage(const char* flag, Mode mode) {
    const std::string name = flag;
    switch (mode) {
        case Mode::RealTime:
            if (name == "--fps")
                return "--fps only applies with --render or --frames: the real-time demo runs at the display's rate";
            return name + " only applies with --render or --frames";
        case Mode::Plan: return name + " does nothing with --print-plan, which opens no window and plays nothing";
        case Mode::Offline:
            return name + " does nothing with --render or --frames, which open no window or audio device";
    }
    return name + " does nothing here";
}

// The screen saver's and endless play's rules.
bool checkSaverCombination(const CommandLine& c, std::string* error) {
    if (c.root && c.windowIdGiven) {
        *error = "--root and --window-id exclude each other";
        return false;
    }
    // Left out for a render or a plan, where the table kFlagUses refuses --root and --window-id
    // themselves. --endless alone is not saver mode, so it may go with --fullscreen or
    // --resolution.
    if (c.saverMode() && !c.offline() && !c.printPlan) {
        const char* own = c.fullscreenGiven   ? (c.fullscreen ? "--fullscreen" : "--windowed")
                          : c.resolutionGiven ? "--resolution"
                                              : nullptr;
        if (own != nullptr) {
            *error = std::string(own) + " does nothing with " + (c.root ? "--root" : "--window-id") +
                     ": the demo draws in the window it is given, at that window's size";
            return false;
        }
    }
    // saverMode() does not include plain --endless, so "--endless --sound" is refused here as
    // well.
    if (c.sound && !c.saverMode()) {
        *error = "--sound only applies with --root or --window-id: otherwise the demo plays its sound anyway";
        return false;
    }
    if (c.sound && c.noMusic) {
        *error = "--sound and --no-music exclude each other";
        return false;
    }
    // With a render or a plan this stays quiet, so that the table's message, which names the mode,
    // is the one shown.
    if (c.maxFpsGiven && !c.endlessPlay() && !c.offline() && !c.printPlan) {
        *error = "--max-fps only applies with --endless, --root or --window-id";
        return false;
    }
    return true;
}

// --part, --jobs and --join with the rest.
bool checkPartsCombination(const CommandLine& c, std::string* error) {
    // A join is judged first and by itself. A flag missing from the list below goes on to the
    // later checks, where a join counts as real time, being neither offline nor a plan.
    if (c.join()) {
        const struct {
            bool given;
            const char* name;
        } others[] = {{c.offline(), c.renderFile.empty() ? "--frames" : "--render"},
                      {c.printPlan, "--print-plan"},
                      {c.partIndex > 0, "--part"},
                      {c.jobsGiven, "--jobs"},
                      {c.seedGiven, "--seed"},
                      {c.fpsGiven, "--fps"},
                      {c.sizeGiven, "--size"},
                      {c.resolutionGiven, "--resolution"},
                      {c.fsaaGiven, "--fsaa"},
                      {c.fromGiven, "--from"},
                      {c.toGiven, "--to"},
                      {c.noMusic, "--no-music"},
                      {c.threads > 0, "--threads"},
                      {c.progressLines, "--progress-lines"}};
        for (const auto& other : others)
            if (other.given) {
                *error = std::string(other.name) + " does nothing with --join: the parts say what was rendered";
                return false;
            }
        // Relies on parseCommandLine having moved the operands into joinParts before the rules are
        // checked.
        if (c.joinParts.empty()) {
            *error = "--join needs the parts to join after the output file: --join OUT PART...";
            return false;
        }
        return true;
    }
    const struct {
        bool given;
        const char* name;
    } offlineOnly[] = {{c.partIndex > 0, "--part"},
                       {c.jobsGiven, "--jobs"},
                       {c.threads > 0, "--threads"},
                       {c.progressLines, "--progress-lines"}};
    // Comes before the rules between --part, --jobs and --seed, so a "--part 2/8" without a render
    // is told about the missing render and not about the seed.
    for (const auto& option : offlineOnly)
        if (option.given && !c.offline()) {
            *error = std::string(option.name) + " only applies with --render or --frames";
            return false;
        }
    if (c.partIndex > 0 && c.jobsGiven) {
        *error = "--part and --jobs exclude each other: --jobs renders all the parts itself";
        return false;
    }
    if (c.partIndex > 0 && !c.seedGiven) {
        *error = "--part needs --seed: every part of a render must draw the same run";
        return false;
    }
    return true;
}

// The rules that concern more than one option.
bool checkCombination(const CommandLine& c, std::string* error) {
    // The order of the checks decides which message a line with several conflicts gets. Parts and
    // joins go first, so "--join" with "--render" is answered in terms of the join.
    if (!checkPartsCombination(c, error)) return false;
    if (!c.renderFile.empty() && !c.framesDir.empty()) {
        *error = "--render and --frames exclude each other";
        return false;
    }
    if (c.printPlan && c.offline()) {
        *error =
            std::string("--print-plan and ") + (c.renderFile.empty() ? "--frames" : "--render") + " exclude each other";
        return false;
    }
    // Equal times are refused too, as they would leave an empty span. With only one end given
    // there is nothing to compare.
    if (c.fromGiven && c.toGiven && c.fromMs >= c.toMs) {
        *error = "--from must lie before --to";
        return false;
    }
    // "list" is let through since it asks for names and not for sound. With the dialog shown the
    // combination is accepted as well.
    if (!c.audioDevice.empty() && !c.listAudioDevices() && c.noMusic && !c.showDialog) {
        *error = "--audio-device does nothing with --no-music and --no-dialog: no sound is played";
        return false;
    }
    if (!checkSaverCombination(c, error)) return false;
    // Offline and plan cannot both hold at this point, as that pair was refused above, so the
    // order of the two tests does not matter.
    const Mode mode = c.offline() ? Mode::Offline : c.printPlan ? Mode::Plan : Mode::RealTime;
    for (const FlagUse& use : kFlagUses) {
        if (!use.given(c)) continue;
        const bool applies = mode == Mode::RealTime ? use.realTime : mode == Mode::Plan ? use.plan : use.offline;
        if (!applies) {
            *error = unusedFlagMessage(use.name, mode);
            return false;
        }
    }
    return true;
}

// The names screen savers give every program they run, with one dash.
const char* longFormOf(const char* argument) {
    // CLI11 would read "-root" as a bundle of one-letter options, so the word is replaced before
    // parsing. The result is a literal or the argument itself, so there is nothing to free.
    if (std::strcmp(argument, "-root") == 0) return "--root";
    if (std::strcmp(argument, "-window-id") == 0) return "--window-id";
    return argument;
}

}  // namespace

bool parseWindowId(const std::string& text, std::uint64_t* id) {
    // A bare "0x" is too short to count as hexadecimal and then fails as decimal on its 'x'.
    // "0x1a" gives the digits "1a", which is 26.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = hex ? text.substr(2) : text;
    // 20 digits is the length of the largest 64-bit number, 18446744073709551615. Larger values of
    // the same length are caught through errno.
    if (digits.empty() || digits.size() > 20) return false;
    // strtoull takes blanks and signs, and would turn "-1" into a huge number; checking each
    // character first keeps them out. It also stops a second prefix, as in "0x0x12".
    for (char ch : digits)
        if (!(hex ? std::isxdigit(static_cast<unsigned char>(ch)) : std::isdigit(static_cast<unsigned char>(ch))))
            return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(digits.c_str(), &end, hex ? 16 : 10);
    if (errno != 0 || *end != '\0' || v == 0) return false;
    *id = std::uint64_t(v);
    return true;
}

bool parseCommandLine(int argc, const char* const* argv, CommandLine* out, std::string* error) {
    // A copy of the pointers, so that the one-dash names can be replaced without changing the
    // caller's array.
    std::vector<const char*> arguments(argv, argv + argc);
    CommandLine c;
    CLI::App app("halcyone");
    // Called without a name, this removes CLI11's built-in help option, which leaves -h and --help
    // free to be ordinary flags in addOptions.
    app.set_help_flag();
    // Unplaced arguments are collected for remaining() instead of raising an error, which is what
    // allows join parts and this program's own wording.
    app.allow_extras();
    addOptions(app, c);
    // Both are plain flags, so the order on the command line decides which one a conflict names.
    bool windowed = false, fullscreen = false;
    app.add_flag("--windowed", windowed)->disable_flag_override();
    app.add_flag("--fullscreen", fullscreen)->disable_flag_override();

    // "--" ends the options; the program takes no operands, so anything after it is refused.
    int optionCount = argc;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--") == 0) {
            optionCount = i;
            break;
        }
    for (int i = 1; i < optionCount; ++i) arguments[size_t(i)] = longFormOf(argv[i]);
    try {
        // Only the arguments before "--" are handed over. The two handlers must stay in this
        // order: ValidationError is a kind of ParseError, and its text comes from refuse and needs
        // no rewording.
        app.parse(optionCount, arguments.data());
    } catch (const CLI::ValidationError& e) {
        *error = e.what();
        return false;
    } catch (const CLI::ParseError& e) {
        *error = rewordMismatch(e.what());
        return false;
    }
    std::vector<std::string> extras = app.remaining();
    if (c.join()) {
        // --join's operands are the parts: the names after the options, and every name after "--".
        std::vector<std::string> options;
        // A lone "-" counts as a part; anything longer with a leading dash is kept apart, to be
        // refused below as an unknown option.
        for (const std::string& extra : extras)
            (extra.size() > 1 && extra[0] == '-' ? options : c.joinParts).push_back(extra);
        // Behind "--" a leading dash no longer matters: "--join out.mp4 a b -- -c" gives the parts
        // a, b and -c.
        for (int i = optionCount + 1; i < argc; ++i) c.joinParts.push_back(argv[i]);
        extras = options;
        // Marks the words after "--" as used, so that the operand check below does not refuse
        // them.
        optionCount = argc;
    }
    if (!extras.empty()) {
        // An argument that CLI11 could not place: the first one typed is the one to name.
        *error = unknownArgument(extras.front(), false);
        return false;
    }
    // A "--" with nothing after it passes. Without any "--", optionCount equals argc and the test
    // is false.
    if (optionCount + 1 < argc) {
        *error = unknownArgument(argv[optionCount + 1], true);
        return false;
    }
    // Help and version answer whatever else is given.
    if (c.help || c.version) {
        *out = c;
        // Returns before the rules between options, so a conflict does not block the help. Bad
        // values and unknown options have already been refused above, even with --help.
        return true;
    }
    if (windowed && fullscreen) {
        *error = "--windowed and --fullscreen exclude each other";
        return false;
    }
    // With neither flag the defaults stand: full screen, but not marked as given. With exactly
    // one, the fullscreen variable settles both cases.
    if (windowed || fullscreen) {
        c.fullscreenGiven = true;
        c.fullscreen = fullscreen;
    }
    // Must follow the lines above, because the table's tests for --windowed and --fullscreen read
    // fullscreenGiven.
    if (!checkCombination(c, error)) return false;
    *out = c;
    return true;
}
