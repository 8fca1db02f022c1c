/*
 * Sets up a run and turns the global state it leaves behind into JSON. printPlan() copies the
 * command line into the shared settings, calls setUpRun(), then planJson(), which reads RunPlan
 * and cameraRig and lets the two effects append their parts. planJson() only echoes its seed, so
 * the caller must pass the one used for the last set-up.
 */
#include "shell/plan_report.h"

#include <cstdio>

#include "math/camera_path_set.h"  // Required for: CameraShot, CameraPathSet
#include "os/boot_ticks.h"         // Required for: bootTickCount
#include "run/demo_globals.h"      // Required for: cameraRig
#include "run/demo_settings.h"     // Required for: DemoSettings
#include "run/run_plan.h"          // Required for: RunPlanRecord, RunPlan
#include "shell/command_line.h"
#include "shell/demo_main.h"
#include "shell/dissolve_report.h"
#include "shell/json_writer.h"
#include "shell/media_paths.h"
#include "shell/run_setup.h"
#include "shell/stdout_check.h"
#include "shell/strands_report.h"

namespace {
void writePair(JsonWriter& json, const char* name, const int (&values)[2]) {
    json.key(name);
    json.beginArray();
    json.value(values[0]);
    json.value(values[1]);
    json.endArray();
}

void writeShots(JsonWriter& json, const CameraPathSet& rig) {
    json.key("shots");
    json.beginArray();
    for (int i = 0; i < rig.shotCount(); ++i) {
        const CameraShot& shot = rig.shot(i);
        json.beginObject();
        json.field("startMs", shot.startMs);
        json.field("endMs", shot.endMs);
        const CatmullRomSpline* paths[2] = {shot.eyePath.get(), shot.targetPath.get()};
        const char* names[2] = {"eye", "target"};
        for (int p = 0; p < 2; ++p) {
            json.key(names[p]);
            json.beginArray();
            // A shot lacking a path still gets an empty array, so "eye" and "target" are present
            // in each shot.
            if (paths[p] != nullptr)
                for (int k = 0; k < paths[p]->count(); ++k) json.value(paths[p]->point(k));
            json.endArray();
        }
        json.endObject();
    }
    json.endArray();
}
}  // namespace

std::string planJson(std::uint32_t seed) {
    const RunPlanRecord& plan = RunPlan;
    JsonWriter json;
    json.beginObject();
    json.field("seed", unsigned(seed));
    writePair(json, "songIndex", plan.songIndex);
    json.key("songLengthMs");
    json.beginArray();
    json.value(plan.songLengthMs[0]);
    json.value(plan.songLengthMs[1]);
    json.endArray();
    json.key("effectWindow");
    json.beginArray();
    for (const TimeWindow& window : plan.effectWindow) {
        json.beginObject();
        json.field("startMs", window.startMs);
        json.field("endMs", window.endMs);
        json.endObject();
    }
    json.endArray();
    json.field("endTailMs", plan.endTailMs);
    json.field("currentSong", plan.currentSong);
    json.field("shotCountOne", plan.shotCountOne);
    json.key("shotsOne");
    json.beginObject();
    json.field("first", plan.shotsOne.first);
    json.field("count", plan.shotsOne.count);
    json.endObject();
    // Indices into "shots": with shotCountOne 4 and shotsTwoCount 5, drawPlanChoices() sets
    // shotsTwoFirst to 4, and the rig is made for 9 shots.
    json.field("shotsTwoFirst", plan.shotsTwoFirst);
    json.field("shotsTwoCount", plan.shotsTwoCount);
    json.field("structureHeight", plan.structureHeight);
    json.field("layoutVariant", plan.layoutVariant);
    json.field("lightOrbits", plan.lightOrbits);
    json.field("lightSpeed", plan.lightSpeed);
    json.field("lightFollowsSpectrum", plan.lightFollowsSpectrum);
    json.field("fixedLightPos", plan.fixedLightPos);
    json.field("titleIndex", plan.titleIndex);
    // Without a rig, "shots" is still written, as an empty array, so readers find the same key
    // either way.
    if (cameraRig != nullptr) {
        writeShots(json, *cameraRig);
    } else {
        json.key("shots");
        json.beginArray();
        json.endArray();
    }
    // Both run while the outer object is open, so they must write named fields and close whatever
    // they open.
    reportStrands(json);
    reportDissolve(json);
    json.endObject();
    return json.text();
}

int printPlan(const CommandLine& commandLine) {
    // Must come before setUpRun(), which builds the song paths from this folder.
    setDataDir(commandLine.dataDir);
    // No sound system either way: the songs' lengths come from the files, so the plan is the same
    // with music on or off, and no audio device is needed.
    DemoSettings.musicEnabled = !commandLine.noMusic;
    DemoSettings.width = commandLine.width;
    DemoSettings.height = commandLine.height;
    // A seed taken from the tick count is printed in the report too, so the run can be repeated by
    // passing it back.
    const std::uint32_t seed = commandLine.seedGiven ? commandLine.seed : bootTickCount();

    RunSetupHooks hooks;
    // Only graphics is turned off; buildEffects stays true, so the effects' structures are built
    // before planJson() reports on them.
    hooks.graphics = false;
    setUpRun(seed, hooks);

    const std::string text = planJson(seed) + "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
    // The exit status comes from here, not from fwrite(), because buffered output can still fail
    // after fwrite() has accepted it.
    return finishOutput(stdout);
}
