// A render that starts later (--from) reaches its first frame without drawing those before it, and
// still writes the very frames of a whole render: through effect one, across the switch to effect
// two, through effect two and its end fade, with and without multisampling. The seeds are chosen for
// what the run-up must carry over: 42 makes strand 0 of outlines (lit with the normal that the
// frame before left), 1 hides the standing structure in effect two (only drifting boxes are drawn).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "offline/offline_output.h"
#include "support/media_folder.h"
#include "support/media_probe.h"
#include "support/running_program.h"
#include "support/scratch_dir.h"

namespace {

constexpr int kTimeoutMs = 240000;
constexpr int kFrameMs = 100;  // 10 frames per second
constexpr int kPartFrames = 4;

ProgramResult halcyone(std::vector<std::string> args) {
    args.insert(args.begin(), HALCYONE_BINARY);
    return runProgram(args, kTimeoutMs);
}

std::string frameFile(const std::string& dir, int index) {
    return readWholeFile(dir + "/" + OfflineOutput::frameFileName(index));
}

class OfflineFastForward : public ::testing::TestWithParam<std::tuple<std::string, std::string>> {};

}  // namespace

TEST_P(OfflineFastForward, PartsStartingAnywhereWriteTheWholeRendersFrames) {
    const std::string seed = std::get<0>(GetParam());
    const std::string fsaa = std::get<1>(GetParam());
    ScratchDir dir;
    const std::string media = dir.file("media");
    std::filesystem::create_directories(media);
    MediaFolderOptions songs;
    songs.songSeconds = 2.0;
    std::string error;
    ASSERT_TRUE(writeMediaFolder(media, songs, &error)) << error;
    const std::vector<std::string> common = {"--size", "160x120", "--fps", "10",     "--fsaa",
                                             fsaa,     "--seed",  seed,    "--data", media};
    auto with = [&](std::vector<std::string> more) {
        more.insert(more.begin(), common.begin(), common.end());
        return more;
    };

    const ProgramResult plan = halcyone({"--print-plan", "--seed", seed, "--data", media});
    ASSERT_EQ(plan.status, 0) << plan.err;
    const nlohmann::json windows = nlohmann::json::parse(plan.out)["effectWindow"];
    const int switchMs = windows[0]["endMs"], endMs = windows[1]["endMs"];
    ASSERT_GT(switchMs, 1000);
    ASSERT_GT(endMs - switchMs, 2000);

    const std::string whole = dir.file("whole");
    ProgramResult r = halcyone(with({"--frames", whole}));
    ASSERT_EQ(r.status, 0) << r.err;

    const int lastOfEffectOne = switchMs / kFrameMs;  // the last frame whose time lies in effect one
    const std::vector<std::pair<const char*, int>> starts = {
        {"in effect one", lastOfEffectOne / 2},
        {"two frames before the switch", lastOfEffectOne - 1},
        {"on the last frame of effect one", lastOfEffectOne},
        {"on the first frame of effect two", lastOfEffectOne + 1},
        {"in effect two", (switchMs + endMs) / 2 / kFrameMs},
        {"in the end fade", (endMs - 1000) / kFrameMs},
    };
    for (const auto& [where, first] : starts) {
        SCOPED_TRACE(std::string("a part starting ") + where + " at frame " + std::to_string(first));
        const std::string part = dir.file("part" + std::to_string(first));
        r = halcyone(with({"--frames", part, "--from", std::to_string(first * kFrameMs), "--to",
                           std::to_string((first + kPartFrames) * kFrameMs)}));
        ASSERT_EQ(r.status, 0) << r.err;
        for (int i = 0; i < kPartFrames; ++i) {
            const std::string written = frameFile(part, i);
            ASSERT_FALSE(written.empty()) << "frame " << first + i << " missing";
            EXPECT_TRUE(written == frameFile(whole, first + i)) << "frame " << first + i << " differs";
        }
        EXPECT_FALSE(fileExists(part + "/" + OfflineOutput::frameFileName(kPartFrames)));
    }
}

INSTANTIATE_TEST_SUITE_P(SeedsAndSamples, OfflineFastForward,
                         ::testing::Combine(::testing::Values(std::string("42"), std::string("1")),
                                            ::testing::Values(std::string("0"), std::string("4"))),
                         [](const auto& info) {
                             return std::string("seed") + std::get<0>(info.param) + "_fsaa" + std::get<1>(info.param);
                         });
