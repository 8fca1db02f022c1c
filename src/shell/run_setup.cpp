// Placeholder until the run plan lands: both songs in order, one camera shot.
#include "shell/run_setup.h"

#include <GL/gl.h>

#include <cstdlib>

#include "audio/sound.h"
#include "math/camera_path_set.h"
#include "math/random.h"
#include "shell/demo_globals.h"
#include "shell/demo_settings.h"
#include "shell/media_paths.h"
#include "shell/run_plan.h"

void setUpRun(std::uint32_t seed, const RunSetupHooks& hooks) {
    auto progress = [&](float v) {
        if (hooks.progress != nullptr) hooks.progress(v, hooks.context);
    };
    seedRandom(seed);
    srand(seed);
    progress(0.0f);
    clearColour[0] = clearColour[1] = clearColour[2] = 1.0f;
    if (hooks.graphics) {
        glClearColor(1, 1, 1, 1);
        glViewport(0, 0, DemoSettings.width, DemoSettings.height);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    progress(0.05f);
    progress(0.2f);
    tracks = new Track[2];
    RunPlan.songIndex[0] = 0;
    RunPlan.songIndex[1] = 1;
    int start = 0;
    for (int i = 0; i < 2; ++i) {
        tracks[i].load(songPath(i).c_str());
        RunPlan.effectWindow[i] = {start, start + int(tracks[i].getLengthMs())};
        start = RunPlan.effectWindow[i].endMs;
    }
    RunPlan.currentSong = 0;
    progress(0.5f);
    cameraRig = new CameraPathSet(1);
    progress(1.0f);
}
