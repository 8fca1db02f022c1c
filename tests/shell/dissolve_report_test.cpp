/*
 * Checks the dissolve part of the plan report in two ways. The first test sets the global settings
 * in this process and compares the exact text, which fixes key names, order and number format. The
 * second runs the built program with --print-plan and checks the keys and the trace capacity. It
 * has a process of its own, so the globals set by the first do not reach it.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "effects/dissolve/dissolve.h"
#include "shell/dissolve_report.h"
#include "shell/json_writer.h"
#include "support/media_folder.h"
#include "support/running_program.h"
#include "support/scratch_dir.h"

TEST(DissolveReport, NamesEverySettingAndTheTraceCapacity) {
    // The fractions are exact in binary, so they print short: 0.375 stays 0.375, where 0.1f would
    // print as 0.100000001.
    DissolveSettings.startAt = 0.5f;
    DissolveSettings.driftDistance = 177;
    DissolveSettings.lifeMin = 0.125f;
    DissolveSettings.lifeMax = 0.25f;
    DissolveSettings.spectrumDrivesRate = true;
    DissolveSettings.spectrumGain = 0.375f;
    DissolveSettings.detachedVisible = true;
    DissolveSettings.traceColour = Vec3(0.0f, 0.5f, 0.0f);
    DissolveSettings.traceColourFollowsSpectrum = false;
    DissolveSettings.hideStructure = false;
    DissolveSettings.useSharedDirection = true;
    DissolveSettings.sharedDirection = Vec3(0.0f, 1.0f, 0.0f);
    DissolveState.traceCapacity = 4321;

    JsonWriter json;
    // reportDissolve writes a key and its value, so an object must be open around it.
    json.beginObject();
    reportDissolve(json);
    json.endObject();
    EXPECT_EQ(json.text(),
              "{\"dissolve\":{\"startAt\":0.5,\"driftDistance\":177,\"lifeMin\":0.125,\"lifeMax\":0.25,"
              "\"spectrumDrivesRate\":true,\"spectrumGain\":0.375,\"detachedVisible\":true,"
              "\"traceColour\":[0,0.5,0],\"traceColourFollowsSpectrum\":false,\"hideStructure\":false,"
              "\"useSharedDirection\":true,\"sharedDirection\":[0,1,0],\"traceCapacity\":4321}}");
}

TEST(DissolveReport, PrintPlanSizesTheTracesToTheWholeStructure) {
    ScratchDir folder;
    MediaFolderOptions songsOnly;
    songsOnly.pictures = false;
    std::string error;
    ASSERT_TRUE(writeMediaFolder(folder.path(), songsOnly, &error)) << error;
    const ProgramResult run = runProgram({HALCYONE_BINARY, "--print-plan", "--seed", "7", "--data", folder.path()},
                                         60000, {"DISPLAY=", "SDL_AUDIODRIVER=none", "SDL_VIDEODRIVER=none"});
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json dissolve = nlohmann::json::parse(run.out)["dissolve"];
    // A missing key would give null here, so this check stops the test before the lookups below.
    ASSERT_TRUE(dissolve.is_object());
    for (const char* key : {"startAt", "driftDistance", "lifeMin", "lifeMax", "spectrumDrivesRate", "spectrumGain",
                            "detachedVisible", "traceColour", "traceColourFollowsSpectrum", "hideStructure",
                            "useSharedDirection", "sharedDirection", "traceCapacity"})
        EXPECT_TRUE(dissolve.contains(key)) << key;
    // Every box of the structure: eight stems of 39 boxes and whole branches of 14.
    const int traces = dissolve["traceCapacity"].get<int>();
    // The stems alone make 312; one branch more gives 326, while 320 leaves 8 and fails below.
    // This lower bound is needed as well, since 298 - 312 = -14 also has remainder 0.
    EXPECT_GE(traces, 8 * 39);
    EXPECT_EQ((traces - 8 * 39) % 14, 0) << "whole stems and branches";
}
