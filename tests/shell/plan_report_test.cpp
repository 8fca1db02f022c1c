/*
 * Tests the JSON writer by itself, comparing its exact text, and then the whole plan as the built
 * program prints it. That output is parsed to check keys and counts, and compared byte for byte
 * between runs to show that a seed repeats its plan. The last test covers an empty media folder
 * and a run without a seed.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <string>
#include <vector>

#include "shell/json_writer.h"
#include "support/media_folder.h"
#include "support/running_program.h"
#include "support/scratch_dir.h"

namespace {
ProgramResult printPlan(const std::vector<std::string>& flags) {
    std::vector<std::string> argv = {HALCYONE_BINARY, "--print-plan"};
    argv.insert(argv.end(), flags.begin(), flags.end());
    // No display and no audio device are needed: take both away.
    return runProgram(argv, 60000, {"DISPLAY=", "SDL_AUDIODRIVER=none", "SDL_VIDEODRIVER=none"});
}
}  // namespace

TEST(JsonWriter, NestsSeparatesAndPrintsNumbersTheSameWayEveryTime) {
    JsonWriter json;
    json.beginObject();
    json.field("a", 1);
    json.field("b", -2.5f);
    // A Vec3 becomes an array of three numbers. Floats print with up to nine significant digits
    // and doubles with 17, enough to read back the same value; that is why 0.1f and the 0.1 below
    // look different in the text.
    json.field("c", Vec3(0.1f, 1e-20f, 3));
    json.key("d");
    json.beginArray();
    json.beginObject();
    json.endObject();
    json.beginArray();
    json.endArray();
    json.value(true);
    json.value("q\"\\\n");
    // JSON has no infinity, so null is written.
    json.value(std::numeric_limits<float>::infinity());
    // Beyond the int range, so it must be written as unsigned to stay positive.
    json.value(4000000000u);
    json.endArray();
    json.field("e", 0.1);
    json.endObject();
    EXPECT_EQ(json.text(),
              "{\"a\":1,\"b\":-2.5,\"c\":[0.100000001,9.99999968e-21,3],\"d\":[{},[],true,\"q\\\"\\\\\\u000a\","
              "null,4000000000],\"e\":0.10000000000000001}");
    // A second opinion from another parser, as the expected text above was written by hand.
    EXPECT_TRUE(nlohmann::ordered_json::accept(json.text())) << json.text();
}

TEST(PlanReport, BinaryPrintsOneRepeatableJsonObject) {
    ScratchDir folder;
    MediaFolderOptions songsOnly;
    songsOnly.pictures = false;
    std::string error;
    ASSERT_TRUE(writeMediaFolder(folder.path(), songsOnly, &error)) << error;
    const ProgramResult first = printPlan({"--seed", "42", "--data", folder.path()});
    ASSERT_FALSE(first.timedOut);
    EXPECT_EQ(first.status, 0) << first.err;
    // One object on one line.
    EXPECT_EQ(first.out.back(), '\n');
    EXPECT_EQ(first.out.find('\n'), first.out.size() - 1);
    // ordered_json keeps the keys as printed. The plain json type sorts them by name, and the
    // check for seed as first key would mean nothing.
    const nlohmann::ordered_json plan = nlohmann::ordered_json::parse(first.out);
    ASSERT_TRUE(plan.is_object());
    EXPECT_EQ(plan.begin().key(), "seed") << "the seed comes first";
    EXPECT_EQ(plan["seed"], 42);
    for (const char* key :
         {"songIndex", "songLengthMs", "effectWindow", "endTailMs", "currentSong", "shotCountOne", "shotsOne",
          "shotsTwoFirst", "shotsTwoCount", "structureHeight", "layoutVariant", "lightOrbits", "lightSpeed",
          "lightFollowsSpectrum", "fixedLightPos", "titleIndex", "shots", "strands", "dissolve"})
        EXPECT_TRUE(plan.contains(key)) << key;
    ASSERT_EQ(plan["effectWindow"].size(), 2u);
    for (const auto& window : plan["effectWindow"]) {
        EXPECT_TRUE(window.contains("startMs"));
        EXPECT_TRUE(window.contains("endMs"));
    }
    ASSERT_TRUE(plan["shots"].is_array());
    // The list holds the shots of both effects, so its length is the sum of the two counts.
    EXPECT_EQ(plan["shots"].size(), plan["shotCountOne"].get<size_t>() + plan["shotsTwoCount"].get<size_t>());
    for (const auto& shot : plan["shots"]) {
        EXPECT_TRUE(shot.contains("eye"));
        EXPECT_TRUE(shot.contains("target"));
    }

    // Byte for byte the same again, and the same with music off: lengths come from the files.
    EXPECT_EQ(printPlan({"--seed", "42", "--data", folder.path()}).out, first.out);
    // The flags also come in another order here, which must not matter.
    EXPECT_EQ(printPlan({"--data", folder.path(), "--no-music", "--seed", "42"}).out, first.out);
    EXPECT_NE(printPlan({"--seed", "43", "--data", folder.path()}).out, first.out);
}

TEST(PlanReport, WorksWithAnEmptyDataFolderAndWithoutASeed) {
    ScratchDir empty;
    // A folder named by --data is used even when empty, so this succeeds.
    const ProgramResult missing = printPlan({"--seed", "7", "--data", empty.path()});
    EXPECT_EQ(missing.status, 0) << missing.err;
    // Both songs take the fallback length.
    EXPECT_EQ(nlohmann::ordered_json::parse(missing.out)["songLengthMs"],
              nlohmann::ordered_json::array({60000, 60000}));

    const ProgramResult unseeded = printPlan({"--data", empty.path()});
    EXPECT_EQ(unseeded.status, 0) << unseeded.err;
    // The seed is printed even when none was given, so such a run can be repeated with --seed.
    const nlohmann::ordered_json plan = nlohmann::ordered_json::parse(unseeded.out);
    EXPECT_EQ(plan.begin().key(), "seed");
    EXPECT_TRUE(plan["seed"].is_number_unsigned());
}
