#include "effects/strands/strand_scene.h"

#include "platform/gl_headers.h"

#include <cmath>

#include "effects/scene_common.h"
#include "effects/strands/strands.h"
#include "gfx/image_billboard.h"   // Required for: drawImage
#include "gfx/quad_batch.h"        // Required for: QuadBatch
#include "gfx/texture.h"           // Required for: Texture
#include "math/camera_path_set.h"  // Required for: CameraPathSet::apply
#include "math/random.h"           // Required for: IntSource, randInt
#include "run/demo_globals.h"      // Required for: cameraRig, titleImage, logoImage, codeImage
#include "run/run_plan.h"          // Required for: ShotRange, RunPlan

StrandSceneState strandScene;

namespace {
constexpr float kCardDepth = -16.0f;
constexpr float kCardScale = 0.01f;  // scene units per image pixel

// The state part of a frame, shared by the drawn frame and the fast-forward. Returns the loudness.
float updateStrandScene() {
    float values[kSpectrumValues];
    readSongSpectrum(values);
    const float loudness = spectrumLoudness(values);
    advanceStrandCut(strandScene, loudness, RunPlan.shotsOne, randInt);
    return loudness;
}

}  // namespace

Texture* creditImage(int index) {
    switch (index) {
        case 0: return logoImage;
        case 1: return partyImage;
        case 2: return titleImage;
        case 3: return codeImage;
        case 4: return musicImage;
        default: return nullptr;
    }
}

bool advanceStrandCut(StrandSceneState& state, float loudness, const ShotRange& shots, IntSource pickCredit) {
    if (!advanceCameraCut(state.spectrumEnergy, state.beatThreshold, state.currentShot, shots.first, shots.count,
                          loudness))
        return false;

    // Tested before this cut's pick: the cut that finds all five already picked hides the card for
    // good, and the image it picks is never seen.
    bool anyLeft = false;
    for (bool shown : state.creditShown) anyLeft = anyLeft || !shown;
    state.creditsVisible = anyLeft;

    const int u = pickCredit(kCreditCount);
    state.creditIndex = u;
    state.creditShown[u] = true;
    return true;
}

float strandGrowthPhase(float t, int shotCount) { return float(std::fmod(double(shotCount) * double(t), 1.0)); }

void advanceStrandScene(float) { updateStrandScene(); }

void drawStrandScene(float t) {
    const float loudness = updateStrandScene();

    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);

    cameraRig->apply(strandScene.currentShot);
    setSceneLight(t, loudness);
    setSceneFog();

    const float g = strandGrowthPhase(t, RunPlan.shotCountOne);
    ViewFrustum frustum;
    const ViewFrustum* view = cullingView(&frustum);
    QuadBatch* batch = boxBatch();
    for (int i = 0; i < strandCount; ++i)
        for (const Box* box : strands[i]->boxes) box->draw(g, view, batch);
    if (batch != nullptr) batch->flush();

    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT1);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_FOG);

    if (strandScene.creditsVisible) {
        glLoadIdentity();
        glTranslatef(0.0f, 0.0f, kCardDepth);
        // An image object that was never created (a run without images) has no card to show.
        const Texture* image = creditImage(strandScene.creditIndex);
        if (image != nullptr) drawImage(*image, strandScene.creditPosition, kCardScale, 1.0f);
    }
}
