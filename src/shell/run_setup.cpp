#include "shell/run_setup.h"

#include "platform/gl_headers.h"

#include "audio/sound.h"                   // Required for: Track
#include "effects/dissolve/dissolve.h"     // Required for: buildDissolve, freeDissolve
#include "effects/strands/strand_scene.h"  // Required for: strandScene
#include "effects/strands/strands.h"       // Required for: buildStrands, freeStrands
#include "gfx/texture.h"                   // Required for: Texture
#include "math/camera_path_set.h"          // Required for: CameraPathSet
#include "math/random.h"                   // Required for: seedRandom, seedRandInt
#include "run/demo_globals.h"              // Required for: tracks, cameraRig, titleImage, logoImage
#include "run/demo_settings.h"             // Required for: DemoSettings
#include "shell/media_paths.h"
#include "shell/run_plan_draws.h"

namespace {
void report(const RunSetupHooks& hooks, float value) {
    if (hooks.progress != nullptr) hooks.progress(value, hooks.context);
}
}  // namespace

// A run normally sets up once per process. A second set-up (endless play, tests, plan reports over
// many seeds) starts again from the records' initial values and frees the earlier run's objects,
// so that memory stays flat from run to run.
void forgetRun() {
    RunPlan = RunPlanRecord();
    freeDissolve();
    freeStrands();
    strandScene = StrandSceneState();
    if (tracks != nullptr) {
        tracks[0].release();
        tracks[1].release();
        delete[] tracks;
        tracks = nullptr;
    }
    delete cameraRig;
    cameraRig = nullptr;
    for (Texture** image : {&titleImage, &logoImage, &codeImage, &musicImage, &partyImage}) {
        delete *image;
        *image = nullptr;
    }
}

RunSetup::RunSetup(std::uint32_t seed, const RunSetupHooks& hooks) : seed_(seed), hooks_(hooks) {}

bool RunSetup::next() {
    const RunSetupHooks& hooks = hooks_;
    switch (stage_++) {
        case 0:
            forgetRun();
            seedRandom(seed_);
            seedRandInt(seed_);
            report(hooks, 0.0f);
            return true;
        case 1:
            clearColour[0] = clearColour[1] = clearColour[2] = 1.0f;
            if (hooks.graphics) {
                glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
                glViewport(0, 0, DemoSettings.width, DemoSettings.height);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            }
            report(hooks, 0.05f);
            return true;
        case 2:
            if (hooks.graphics) {
                glEnable(GL_POINT_SMOOTH);
                glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
                glEnable(GL_LINE_SMOOTH);
                glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
                glLineWidth(1.0f);
            }
            report(hooks, 0.2f);
            return true;
        case 3:
            tracks = new Track[2];
            drawSongs();
            // A song that fails to load still has a length (the fallback), so the time line always exists.
            for (int i = 0; i < 2; ++i) tracks[i].load(songPath(RunPlan.songIndex[i]).c_str());
            layOutEffectWindows(tracks[0].getLengthMs(), tracks[1].getLengthMs());
            report(hooks, 0.5f);
            return true;
        case 4:
            drawPlanChoices();
            cameraRig = new CameraPathSet(RunPlan.shotCountOne + RunPlan.shotsTwoCount);
            fillCameraShots(*cameraRig);

            titleImage = new Texture();
            logoImage = new Texture();
            codeImage = new Texture();
            musicImage = new Texture();
            partyImage = new Texture();
            drawTitleIndex();
            if (hooks.graphics) {
                titleImage->load(mediaPath(kTitlePictures[RunPlan.titleIndex]).c_str());
                logoImage->load(mediaPath(kLogoPicture).c_str());
                codeImage->load(mediaPath(kCodePicture).c_str());
                musicImage->load(mediaPath(kMusicPicture).c_str());
                partyImage->load(mediaPath(kPartyPicture).c_str());
            }

            if (hooks.buildEffects) {
                buildStrands();
                buildDissolve();
            }
            report(hooks, 1.0f);
            return false;
        default: return false;
    }
}

void setUpRun(std::uint32_t seed, const RunSetupHooks& hooks) {
    RunSetup setup(seed, hooks);
    while (setup.next()) {
    }
}
