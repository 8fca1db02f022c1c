#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "shell/json_writer.h"
#include "support/running_program.h"
#include "support/json_check.h"
#include "support/scratch_dir.h"
#include "support/media_folder.h"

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
    json.field("c", Vec3(0.1f, 1e-20f, 3));
    json.key("d");
    json.beginArray();
    json.beginObject();
    json.endObject();
    json.beginArray();
    json.endArray();
    json.value(true);
    json.value("q\"\\\n");
    json.value(std::numeric_limits<float>::infinity());
    json.value(4000000000u);
    json.endArray();
    json.field("e", 0.1);
    json.endObject();
    EXPECT_EQ(json.text(),
              "{\"a\":1,\"b\":-2.5,\"c\":[0.100000001,9.99999968e-21,3],\"d\":[{},[],true,\"q\\\"\\\\\\u000a\","
              "null,4000000000],\"e\":0.10000000000000001}");
    EXPECT_TRUE(isValidJson(json.text()));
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
    size_t where = 0;
    EXPECT_TRUE(isValidJson(first.out, &where)) << "at " << where << ": " << first.out.substr(where, 80);
    EXPECT_EQ(first.out.rfind("{\"seed\":42,", 0), 0u);
    EXPECT_EQ(first.out.back(), '\n');
    EXPECT_EQ(first.out.find('\n'), first.out.size() - 1);
    for (const char* key : {"seed", "songIndex", "songLengthMs", "effectWindow", "startMs", "endMs", "endTailMs",
                            "currentSong", "shotCountOne", "shotsOne", "shotsTwoFirst", "shotsTwoCount",
                            "structureHeight", "layoutVariant", "lightOrbits", "lightSpeed",
                            "lightFollowsSpectrum", "fixedLightPos", "titleIndex", "shots", "eye", "target",
                            "strands", "dissolve"})
        EXPECT_NE(first.out.find("\"" + std::string(key) + "\":"), std::string::npos) << key;

    // Byte for byte the same again, and the same with music off: lengths come from the files.
    EXPECT_EQ(printPlan({"--seed", "42", "--data", folder.path()}).out, first.out);
    EXPECT_EQ(printPlan({"--data", folder.path(), "--no-music", "--seed", "42"}).out, first.out);
    EXPECT_NE(printPlan({"--seed", "43", "--data", folder.path()}).out, first.out);
}

TEST(PlanReport, WorksWithoutADataFolderAndWithoutASeed) {
    const ProgramResult missing = printPlan({"--seed", "7", "--data", "/nonexistent/halcyone-data"});
    EXPECT_EQ(missing.status, 0) << missing.err;
    EXPECT_TRUE(isValidJson(missing.out));
    // Both songs take the fallback length.
    EXPECT_NE(missing.out.find("\"songLengthMs\":[60000,60000]"), std::string::npos) << missing.out.substr(0, 200);

    const ProgramResult unseeded = printPlan({"--data", "/nonexistent/halcyone-data"});
    EXPECT_EQ(unseeded.status, 0) << unseeded.err;
    EXPECT_TRUE(isValidJson(unseeded.out));
    EXPECT_EQ(unseeded.out.rfind("{\"seed\":", 0), 0u);
}
