/*
 * Pins down which command lines are accepted, what they leave in CommandLine and what the refusals
 * say. Almost every case goes through one helper that adds the program name and calls the real
 * parser; the time formats are also tested directly on their own function. Accepted lines are
 * checked by their fields, refused ones by a fragment of the message, which must also stay on one
 * line. Several tests parse repeatedly into the same CommandLine, so they also rely on a call not
 * being affected by the options of the one before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/command_line.h"
#include "shell/time_argument.h"

namespace {
// Takes the arguments by value, so putting the program name in front changes only this copy: a
// table row passed in stays as it was, and its args[0] still names the first option in failure
// messages. An empty list becomes an argument count of 1. The array has no null pointer at its
// end, so the parser has to go by the count.
bool parse(std::vector<const char*> args, CommandLine* c, std::string* error) {
    args.insert(args.begin(), "halcyone");
    return parseCommandLine(int(args.size()), args.data(), c, error);
}
}  // namespace

TEST(CommandLine, NoFlagsMeansTheDialog) {
    CommandLine c;
    std::string error;
    ASSERT_TRUE(parse({}, &c, &error));
    EXPECT_TRUE(c.showDialog);
    EXPECT_FALSE(c.offline());
    // The folder has a default even when no option names one, so dataGiven is what tells a chosen
    // folder from the default, including a chosen folder that happens to be called "data".
    EXPECT_FALSE(c.dataGiven);
    EXPECT_EQ(c.dataDir, "data");
}

TEST(CommandLine, GoodFlags) {
    CommandLine c;
    std::string error;
    ASSERT_TRUE(parse({"--no-dialog", "--windowed", "--resolution", "1280x1024", "--fsaa", "2", "--no-music", "--seed",
                       "4294967295", "--data", "/tmp/m"},
                      &c, &error))
        << error;
    EXPECT_FALSE(c.showDialog);
    EXPECT_FALSE(c.fullscreen);
    EXPECT_EQ(c.width, 1280);
    EXPECT_EQ(c.height, 1024);
    EXPECT_EQ(c.fsaaSamples, 2);
    EXPECT_TRUE(c.noMusic);
    EXPECT_EQ(c.seed, 4294967295u);
    EXPECT_EQ(c.dataDir, "/tmp/m");
    EXPECT_TRUE(c.dataGiven);

    // Parses into the same c on purpose or not, this works only because the earlier options no
    // longer count: --windowed from the first call would be refused together with --render.
    ASSERT_TRUE(
        parse({"--render", "x.mp4", "--fps", "30", "--size", "320x240", "--from", "0", "--to", "2000"}, &c, &error));
    EXPECT_TRUE(c.offline());
    EXPECT_EQ(c.outWidth, 320);
    // A whole number without a colon is a count of milliseconds, so 2000 means two seconds here.
    EXPECT_EQ(c.toMs, 2000);
}

TEST(CommandLine, EqualsFormsAndTheEndOfOptions) {
    CommandLine c;
    std::string error;
    // Only the first '=' separates the option from its value, so the folder keeps its own:
    // "/tmp/a=b". A value attached this way may start with a dash, and a closing "--" with nothing
    // after it is accepted.
    ASSERT_TRUE(parse({"--seed=42", "--data=/tmp/a=b", "--render=-odd.mp4", "--size=320x240", "--"}, &c, &error))
        << error;
    EXPECT_EQ(c.seed, 42u);
    EXPECT_EQ(c.dataDir, "/tmp/a=b");
    EXPECT_EQ(c.renderFile, "-odd.mp4");
    EXPECT_EQ(c.outWidth, 320);
    // The last of a repeated option counts.
    ASSERT_TRUE(parse({"--print-plan", "--seed", "1", "--seed=2"}, &c, &error)) << error;
    EXPECT_EQ(c.seed, 2u);
    ASSERT_TRUE(parse({"-h"}, &c, &error));
    EXPECT_TRUE(c.help);
    ASSERT_TRUE(parse({"-V"}, &c, &error));
    EXPECT_TRUE(c.version);
    // Help answers whatever else is given, as long as it parses.
    ASSERT_TRUE(parse({"--fps", "30", "--help"}, &c, &error)) << error;
}

TEST(CommandLine, SeedTakesTheWholeUnsignedRange) {
    // Past 2^31 - 1 too, where a 32-bit long would stop.
    const struct {
        const char* text;
        std::uint32_t seed;
    } cases[] = {{"0", 0u}, {"2147483647", 2147483647u}, {"2147483648", 2147483648u}, {"4294967295", 4294967295u}};
    for (const auto& k : cases) {
        CommandLine c;
        std::string error;
        ASSERT_TRUE(parse({"--print-plan", "--seed", k.text}, &c, &error)) << k.text << ": " << error;
        // Zero is a valid seed, as the first row shows, so the value alone cannot tell whether a
        // seed was given; seedGiven has to.
        EXPECT_TRUE(c.seedGiven);
        EXPECT_EQ(c.seed, k.seed);
    }
}

TEST(CommandLine, TimesInEveryForm) {
    struct Case {
        const char* text;
        int ms;  // -1: refused
    };
    // A bare whole number is milliseconds; a decimal point or a colon makes it seconds, so "90500"
    // and "90.5" are the same time and "1:02:03" is 3600 + 120 + 3 seconds, or 3723000 ms. The
    // point needs digits on both sides, three at most after it. Fields after a colon have two
    // digits and stay below 60, with at most three fields in all. The result must fit an int:
    // 596524 hours are 2147486400 seconds, too many even before the step to milliseconds.
    const Case cases[] = {
        {"0", 0},           {"90500", 90500},     {"90.5", 90500},      {"90.25", 90250},    {"0.001", 1},
        {"1:30", 90000},    {"01:30.5", 90500},   {"1:02:03", 3723000}, {"0:00:01.5", 1500}, {"2147483647", 2147483647},
        {"", -1},           {"1.", -1},           {".5", -1},           {"1.2345", -1},      {"1:60", -1},
        {"1:5", -1},        {"1:2:3:4", -1},      {"-5", -1},           {"5s", -1},          {"2147483648", -1},
        {"1:00:00:00", -1}, {"596524:00:00", -1}, {" 5", -1},           {"1::00", -1},
    };
    for (const Case& k : cases) {
        // No accepted time gives -7, so a parser that reported success without storing a result
        // would be caught. After a refusal ms is not looked at, so nothing here fixes what it then
        // holds.
        int ms = -7;
        EXPECT_EQ(parseTimeArgument(k.text, &ms), k.ms >= 0) << k.text;
        if (k.ms >= 0) {
            EXPECT_EQ(ms, k.ms) << k.text;
        }
    }
    CommandLine c;
    std::string error;
    ASSERT_TRUE(parse({"--frames", "d", "--from", "1:00", "--to=61.5"}, &c, &error)) << error;
    EXPECT_EQ(c.fromMs, 60000);
    EXPECT_EQ(c.toMs, 61500);
}

TEST(CommandLine, BadFlagsGiveOneLineErrors) {
    struct Case {
        std::vector<const char*> args;
        const char* says;  // part of the message
    };
    // The first rows fail on the option or its value alone, the later ones on combinations. A
    // missing value gets the same message as a wrong one, as the --fsaa rows show. The two large
    // seeds are 2^32, one past the range, and 2^64, which does not fit a 64-bit integer either. In
    // the rows about modes each value is valid by itself, so that the refusal comes from the mode
    // and not from the value; keep that when adding one.
    const std::vector<Case> bad = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--sed", "4"}, "did you mean --seed?"},
        {{"-seed", "4"}, "did you mean --seed?"},
        {{"--rend", "x.mp4"}, "did you mean --render?"},
        {{"--no-musik"}, "did you mean --no-music?"},
        {{"--", "x.mp4"}, "unexpected argument 'x.mp4'"},
        {{"x.mp4"}, "unexpected argument 'x.mp4'"},
        {{"--resolution", "800x600"}, "1024x768 or 1280x1024"},
        {{"--fsaa", "3"}, "--fsaa takes 0, 2 or 4"},
        {{"--fsaa=3"}, "--fsaa takes 0, 2 or 4"},
        {{"--fsaa"}, "--fsaa takes 0, 2 or 4"},
        {{"--no-music=1"}, "--no-music takes no value"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "4294967296"}, "--seed takes an unsigned 32-bit number"},
        {{"--seed", "18446744073709551616"}, "--seed takes an unsigned 32-bit number"},
        {{"--seed", "12ab"}, "--seed takes an unsigned 32-bit number"},
        {{"--data"}, "--data needs a folder"},
        {{"--data="}, "--data needs a folder"},
        {{"--windowed", "--fullscreen"}, "exclude each other"},
        {{"--frames", "d", "--fps", "0"}, "--fps takes a number"},
        {{"--frames", "d", "--size", "x"}, "--size takes WxH"},
        {{"--frames", "d", "--from", "1:70"}, "--from takes a time"},
        {{"--render", "a.mp4", "--frames", "d"}, "exclude each other"},
        {{"--render", "a.mp4", "--from", "5", "--to", "5"}, "--from must lie before --to"},
        {{"--render", "a.mp4", "--to", "0"}, "--to 0 leaves nothing to render"},
        {{"--print-plan", "--render", "a.mp4"}, "--print-plan and --render exclude each other"},
        // Flags that would do nothing in the chosen mode.
        {{"--from", "5"}, "--from only applies with --render or --frames"},
        {{"--fps", "30"}, "--fps only applies with --render or --frames"},
        {{"--no-dialog", "--size", "320x240"}, "--size only applies"},
        {{"--render", "a.mp4", "--windowed"}, "--windowed does nothing with --render"},
        {{"--frames", "d", "--no-dialog"}, "--no-dialog does nothing with --render"},
        {{"--frames", "d", "--verbose"}, "--verbose does nothing"},
        {{"--frames", "d", "--audio-device", "x"}, "--audio-device does nothing"},
        {{"--no-dialog", "--no-music", "--audio-device", "x"}, "--audio-device does nothing with --no-music"},
        {{"--print-plan", "--fsaa", "2"}, "--fsaa does nothing with --print-plan"},
        {{"--print-plan", "--fullscreen"}, "--fullscreen does nothing with --print-plan"},
        {{"--print-plan", "--fps", "30"}, "--fps does nothing with --print-plan"},
    };
    for (const Case& k : bad) {
        CommandLine c;
        std::string error;
        EXPECT_FALSE(parse(k.args, &c, &error)) << k.args[0];
        // The message is searched for a fragment, so its wording around the fragment may change
        // without touching the table.
        EXPECT_NE(error.find(k.says), std::string::npos) << k.args[0] << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(CommandLine, FlagsKeptWhereTheyMeanSomething) {
    // The counterpart of the refusals above: a mode check made too strict fails here. --print-plan
    // takes --resolution and --no-music though it refuses --fsaa, and --audio-device goes with
    // --no-music as long as --no-dialog is absent. Only acceptance is checked, not the fields.
    const std::vector<std::vector<const char*>> good = {
        {"--render", "a.mp4", "--fsaa", "2", "--resolution", "1280x1024", "--no-music", "--seed", "1"},
        {"--print-plan", "--resolution", "1280x1024", "--no-music", "--data", "d"},
        {"--no-dialog", "--fullscreen", "--fsaa", "0", "--verbose", "--audio-device", "list"},
        {"--no-dialog", "--audio-device", "Built-in Audio"},
        {"--no-music", "--audio-device", "Built-in Audio"},  // the dialog may turn the music on
    };
    for (const auto& args : good) {
        CommandLine c;
        std::string error;
        EXPECT_TRUE(parse(args, &c, &error)) << args[0] << ": " << error;
    }
}

TEST(CommandLine, ScreenSaverModesInTheFormsSaversPass) {
    struct Case {
        std::vector<const char*> args;
        bool root;
        std::uint64_t windowId;  // 0: not given
        bool sound;
        int frameCap;
    };
    // One and two dashes are equal for these options, and an id may be decimal or hexadecimal with
    // either case of x: 0x1a00007 and 27262983 are the same window. Without --max-fps a saver is
    // capped at 30 frames per second, while an explicit 0 lifts the cap, so "not given" and 0 must
    // stay distinct. Sound is off unless asked for.
    const Case cases[] = {
        {{"-root"}, true, 0, false, 30},
        {{"--root", "--sound", "--fsaa", "0"}, true, 0, true, 30},
        {{"-window-id", "0x1a00007"}, false, 0x1a00007u, false, 30},
        {{"--window-id", "27262983"}, false, 27262983u, false, 30},
        {{"--window-id=0X1A00007", "--max-fps", "0"}, false, 0x1a00007u, false, 0},
        {{"-root", "--max-fps", "12"}, true, 0, false, 12},
    };
    for (const Case& k : cases) {
        CommandLine c;
        std::string error;
        ASSERT_TRUE(parse(k.args, &c, &error)) << k.args[0] << ": " << error;
        EXPECT_TRUE(c.saverMode()) << k.args[0];
        EXPECT_TRUE(c.endlessPlay()) << k.args[0];
        EXPECT_EQ(c.root, k.root) << k.args[0];
        // Using 0 for "not given" in the table is possible because the parser refuses 0 as a
        // window id.
        EXPECT_EQ(c.windowIdGiven, k.windowId != 0) << k.args[0];
        EXPECT_EQ(c.windowId, k.windowId) << k.args[0];
        EXPECT_EQ(c.sound, k.sound) << k.args[0];
        EXPECT_EQ(c.frameCap(), k.frameCap) << k.args[0];
    }
    // Endless play in a window of the demo's own is paced by the display unless capped.
    CommandLine c;
    std::string error;
    ASSERT_TRUE(parse({"--no-dialog", "--windowed", "--endless"}, &c, &error)) << error;
    EXPECT_TRUE(c.endlessPlay());
    EXPECT_FALSE(c.saverMode());
    EXPECT_EQ(c.frameCap(), 0);
    ASSERT_TRUE(parse({"--endless", "--max-fps", "24"}, &c, &error)) << error;
    EXPECT_EQ(c.frameCap(), 24);
    // A one-dash form is only the whole word: -rootx stays unknown, and after "--" nothing is read.
    EXPECT_FALSE(parse({"-rootx"}, &c, &error));
    // After "--" the word is an ordinary argument, which is refused because only --join takes any.
    EXPECT_FALSE(parse({"--", "-root"}, &c, &error));
}

TEST(CommandLine, ScreenSaverMistakesGiveOneLine) {
    struct Case {
        std::vector<const char*> args;
        const char* says;
    };
    // An id must be nonzero, use up the whole text, have digits after "0x" and fit its type, which
    // the 23-digit one does not. A mistake in the one-dash form is reported under the two-dash
    // name.
    const Case cases[] = {
        {{"--window-id", "0"}, "--window-id takes a window id"},
        {{"--window-id", "0x"}, "--window-id takes a window id"},
        {{"--window-id", "-5"}, "--window-id takes a window id"},
        {{"--window-id", "12ab"}, "--window-id takes a window id"},
        {{"--window-id", "0x12g"}, "--window-id takes a window id"},
        {{"--window-id", "99999999999999999999999"}, "--window-id takes a window id"},
        {{"-window-id"}, "--window-id takes a window id"},
        {{"--root", "--window-id", "5"}, "--root and --window-id exclude each other"},
        {{"--root", "--windowed"}, "--windowed does nothing with --root"},
        {{"--window-id", "5", "--resolution", "1280x1024"}, "--resolution does nothing with --window-id"},
        {{"--sound"}, "--sound only applies with --root or --window-id"},
        {{"--root", "--sound", "--no-music"}, "--sound and --no-music exclude each other"},
        {{"--max-fps", "30"}, "--max-fps only applies with --endless, --root or --window-id"},
        {{"--root", "--max-fps", "241"}, "--max-fps takes a number"},
        {{"--root", "--max-fps", "-1"}, "--max-fps takes a number"},
        {{"--root", "--render", "x.mp4"}, "--root does nothing with --render"},
        {{"--endless", "--print-plan"}, "--endless does nothing with --print-plan"},
    };
    for (const Case& k : cases) {
        CommandLine c;
        std::string error;
        EXPECT_FALSE(parse(k.args, &c, &error)) << k.args[0];
        EXPECT_NE(error.find(k.says), std::string::npos) << k.args[0] << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(CommandLine, PartsJobsAndJoin) {
    CommandLine c;
    std::string error;
    ASSERT_TRUE(parse({"--render", "p.mp4", "--seed", "4", "--part", "2/7"}, &c, &error)) << error;
    // Parts count from 1, so 2/7 is stored as 2 and 7; 0/3 and 4/3 are refused further down.
    EXPECT_EQ(c.partIndex, 2);
    EXPECT_EQ(c.partCount, 7);
    ASSERT_TRUE(parse({"--frames", "d", "--jobs", "auto"}, &c, &error)) << error;
    EXPECT_TRUE(c.jobsGiven);
    // "auto" is stored as 0. It cannot be confused with a typed number, since --jobs 0 is refused.
    EXPECT_EQ(c.jobs, 0);
    ASSERT_TRUE(parse({"--frames", "d", "--jobs=3", "--progress-lines"}, &c, &error)) << error;
    EXPECT_EQ(c.jobs, 3);
    EXPECT_TRUE(c.progressLines);
    ASSERT_TRUE(parse({"--render", "p.mp4", "--seed", "4", "--part", "2/7", "--threads", "3"}, &c, &error)) << error;
    EXPECT_EQ(c.threads, 3);
    // The parts follow the output; after "--" even a name that starts with a dash is one.
    ASSERT_TRUE(parse({"--join", "out.mp4", "a.mp4", "--data", "m", "b.mp4", "--", "-c.mp4"}, &c, &error)) << error;
    EXPECT_EQ(c.joinFile, "out.mp4");
    // The parts keep the order in which they were given, and an option between them, here --data
    // with its value, is taken out without ending the list.
    EXPECT_EQ(c.joinParts, (std::vector<std::string>{"a.mp4", "b.mp4", "-c.mp4"}));
    EXPECT_EQ(c.dataDir, "m");

    struct Case {
        std::vector<const char*> args;
        const char* says;
    };
    const std::vector<Case> bad = {
        {{"--render", "p.mp4", "--part", "1/3"}, "--part needs --seed"},
        {{"--render", "p.mp4", "--seed", "1", "--part", "0/3"}, "--part takes K/N"},
        {{"--render", "p.mp4", "--seed", "1", "--part", "4/3"}, "--part takes K/N"},
        {{"--render", "p.mp4", "--seed", "1", "--part", "3"}, "--part takes K/N"},
        {{"--seed", "1", "--part", "1/3"}, "--part only applies with --render or --frames"},
        {{"--render", "p.mp4", "--seed", "1", "--part", "1/3", "--jobs", "2"}, "exclude each other"},
        {{"--frames", "d", "--jobs", "0"}, "--jobs takes a number"},
        {{"--jobs", "2"}, "--jobs only applies with --render or --frames"},
        {{"--frames", "d", "--threads", "0"}, "--threads takes a number"},
        {{"--threads", "2"}, "--threads only applies with --render or --frames"},
        {{"--join", "out.mp4", "a.mp4", "--threads", "2"}, "--threads does nothing with --join"},
        {{"--join", "out.mp4"}, "--join needs the parts"},
        {{"--join", "out.mp4", "a.mp4", "--seed", "3"}, "--seed does nothing with --join"},
        {{"--join", "out.mp4", "a.mp4", "--render", "x.mp4"}, "--render does nothing with --join"},
        {{"--join", "out.mp4", "a.mp4", "--bogus"}, "unknown option '--bogus'"},
    };
    for (const Case& k : bad) {
        // The message is new for each row, so the text searched comes from this call alone, while
        // c is carried over from the join above and from row to row.
        std::string message;
        EXPECT_FALSE(parse(k.args, &c, &message)) << k.args[0];
        EXPECT_NE(message.find(k.says), std::string::npos) << k.args[0] << ": " << message;
        EXPECT_EQ(message.find('\n'), std::string::npos);
    }
}
