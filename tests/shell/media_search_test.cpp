/*
 * Runs the built program with --print-plan in prepared folder trees and works out from the
 * reported song lengths which folder it read. Each table row fills some of the places, sets or
 * removes the environment variables and names the place that must win. The songs are written once,
 * and the places hold symbolic links to them under shifted names. A second test gives --data a
 * path that is missing or is no folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "shell/media_paths.h"
#include "support/media_folder.h"
#include "support/running_program.h"
#include "support/scratch_dir.h"

namespace {

// The places a run may take its media from. Each holds the songs under shifted names (its "N.mp3" is
// the base set's song N-1+shift), so the lengths --print-plan reports tell which one was read.
struct Place {
    const char* name;
    const char* path;  // under the scratch root
    // Must differ between places, also after the modulo by kSongFileCount, or two places would
    // report the same lengths.
    int shift;
};
// Listed in search order; xdgHome and home are alternatives, chosen by whether $XDG_DATA_HOME is
// set. kRows refers to the entries by name, so a name used there must exist here.
const Place kPlaces[] = {
    {"flag", "flag", 1},
    {"env", "env", 2},
    {"cwd", "cwd/data", 3},
    {"xdgHome", "xdg-home/halcyone", 4},
    {"home", "home/.local/share/halcyone", 5},
    {"sys1", "sys1/halcyone", 6},
    {"sys2", "sys2/halcyone", 7},
};

struct Row {
    const char* what;
    std::vector<const char*> filled;  // places that hold songs; "cwd" also exists when not filled
    bool dataFlag;                    // --data names "flag" (filled or empty)
    bool halcyoneData, xdgDataHome;   // the variables set, pointing at "env" and "xdg-home"
    const char* expected;             // the place read; nullptr: none found
};

// A variable may point at a folder that was never made: in the fourth row $HALCYONE_DATA names
// "env", which is not filled, and the search must go on to xdgHome.
const Row kRows[] = {
    {"--data comes first", {"flag", "env", "cwd", "xdgHome", "home", "sys1", "sys2"}, true, true, true, "flag"},
    {"then $HALCYONE_DATA", {"env", "cwd", "xdgHome", "home", "sys1", "sys2"}, false, true, true, "env"},
    {"then ./data", {"cwd", "xdgHome", "home", "sys1", "sys2"}, false, false, true, "cwd"},
    {"an empty ./data is passed over", {"xdgHome", "home", "sys1"}, false, true, true, "xdgHome"},
    {"$HOME/.local/share without $XDG_DATA_HOME", {"xdgHome", "home", "sys1"}, false, false, false, "home"},
    {"then the first $XDG_DATA_DIRS entry", {"sys1", "sys2"}, false, false, false, "sys1"},
    {"then the next one", {"sys2"}, false, false, true, "sys2"},
    {"nothing anywhere", {}, false, true, true, nullptr},
    {"an empty --data folder is used as it is", {"env", "cwd"}, true, true, true, "flag"},
};

// Makes each folder along the path and returns the full path: "cwd/data" makes root/cwd, then
// root/cwd/data. The result of mkdir is not looked at, so a folder that exists already is fine and
// calls may share parents.
std::string mkdirs(const std::string& root, const std::string& relative) {
    std::string path = root;
    size_t start = 0;
    while (start <= relative.size()) {
        // After the last slash find gives npos; min turns that into the length, so the last part
        // is taken and start moves past the end, which stops the loop.
        const size_t end = std::min(relative.find('/', start), relative.size());
        path += "/" + relative.substr(start, end - start);
        mkdir(path.c_str(), 0755);
        start = end + 1;
    }
    return path;
}

}  // namespace

TEST(MediaSearch, TakesTheFirstPlaceThatHoldsTheDemosFiles) {
    // Must outlive the loop, because the links of every row point into it.
    ScratchDir base;
    MediaFolderOptions songsOnly;
    songsOnly.pictures = false;
    std::string error;
    ASSERT_TRUE(writeMediaFolder(base.path(), songsOnly, &error)) << error;

    for (const Row& row : kRows) {
        SCOPED_TRACE(row.what);
        // A new root for each row, so no links from an earlier row can be found.
        ScratchDir root;
        std::map<std::string, int> shiftOf;
        for (const Place& place : kPlaces) shiftOf[place.name] = place.shift;
        // Both exist even when a row leaves them empty: env -C has to enter cwd, and --data must
        // name an existing folder.
        mkdirs(root.path(), "cwd/data");
        mkdirs(root.path(), "flag");
        for (const char* name : row.filled) {
            const Place* place = nullptr;
            for (const Place& p : kPlaces)
                if (std::string(p.name) == name) place = &p;
            const std::string folder = mkdirs(root.path(), place->path);
            // With shift 3, the first name links to song index 3 of the base set; the modulo wraps
            // the last names round to its start.
            for (int i = 0; i < kSongFileCount; ++i)
                ASSERT_EQ(symlink((base.path() + "/" + songFileName((i + place->shift) % kSongFileCount)).c_str(),
                                  (folder + "/" + songFileName(i)).c_str()),
                          0);
        }
        // env starts the program inside cwd, so ./data means cwd/data. Both -u options remove the
        // variables of whoever runs the tests; they are set again below only where the row asks
        // for it.
        std::vector<std::string> argv = {"/usr/bin/env",
                                         "-C",
                                         root.file("cwd"),
                                         "-u",
                                         "HALCYONE_DATA",
                                         "-u",
                                         "XDG_DATA_HOME",
                                         "HOME=" + root.file("home"),
                                         "XDG_DATA_DIRS=" + root.file("sys1") + ":" + root.file("sys2")};
        if (row.halcyoneData) argv.push_back("HALCYONE_DATA=" + root.file("env"));
        if (row.xdgDataHome) argv.push_back("XDG_DATA_HOME=" + root.file("xdg-home"));
        // Has to follow the assignments: env takes the first word without an = as the program and
        // passes on the rest.
        argv.insert(argv.end(), {HALCYONE_BINARY, "--print-plan", "--seed", "7"});
        if (row.dataFlag) argv.insert(argv.end(), {"--data", root.file("flag")});
        const ProgramResult run = runProgram(argv, 60000, {"DISPLAY=", "SDL_AUDIODRIVER=none", "SDL_VIDEODRIVER=none"});
        ASSERT_FALSE(run.timedOut);

        if (row.expected == nullptr) {
            // Finding no media gives status 1; a bad command line gives 2, as the next test
            // checks.
            EXPECT_EQ(run.status, 1);
            EXPECT_TRUE(run.out.empty());
            // One line naming every place looked and how to make the sample set.
            EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
            for (const char* looked : {"./data", "/env", "/xdg-home/halcyone", "/sys1/halcyone", "/sys2/halcyone"})
                EXPECT_NE(run.err.find(looked), std::string::npos) << looked << " in " << run.err;
            EXPECT_NE(run.err.find("make-media"), std::string::npos) << run.err;
            continue;
        }
        ASSERT_EQ(run.status, 0) << run.err;
        const nlohmann::json plan = nlohmann::json::parse(run.out);
        // False only for the row with an empty --data folder, where both songs must report the
        // fallback of 60000 ms.
        const bool filled = std::find_if(row.filled.begin(), row.filled.end(), [&](const char* n) {
                                return std::string(n) == row.expected;
                            }) != row.filled.end();
        for (int k = 0; k < 2; ++k) {
            // The plan gives the index within the place that was read. Adding the shift leads back
            // to the base song: index 2 from "env" is base song 4, modulo the count.
            const int songIndex = plan["songIndex"][k];
            const unsigned expected =
                filled ? songLengthMsFor((songIndex + shiftOf[row.expected]) % kSongFileCount) : 60000u;
            // The encoder's frame rounding may leave a song a millisecond short; the places differ by 113 ms.
            EXPECT_NEAR(double(plan["songLengthMs"][k]), double(expected), 1.0) << "song " << k;
        }
    }
}

TEST(MediaSearch, DataThatIsNoFolderIsABadCommandLine) {
    ScratchDir root;
    const std::string file = root.file("file");
    // A link to /dev/null exists but is no folder, unlike "missing", which does not exist at all.
    ASSERT_EQ(symlink("/dev/null", file.c_str()), 0);
    for (const std::string& data : {root.file("missing"), file}) {
        const ProgramResult run = runProgram({HALCYONE_BINARY, "--print-plan", "--data", data}, 60000,
                                             {"DISPLAY=", "SDL_AUDIODRIVER=none", "SDL_VIDEODRIVER=none"});
        EXPECT_EQ(run.status, 2) << data;
        EXPECT_TRUE(run.out.empty());
        // The first line break is the last character, so the error is a single line.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        EXPECT_NE(run.err.find("--data " + data + ": "), std::string::npos) << run.err;
    }
}
