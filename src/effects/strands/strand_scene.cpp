#include "effects/strands/strand_scene.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>

#include "audio/sound.h"
#include "effects/strands/strands.h"
#include "gfx/image_billboard.h"
#include "gfx/texture.h"
#include "math/camera_path_set.h"
#include "math/random.h"
#include "shell/demo_globals.h"
#include "shell/run_plan.h"

StrandSceneState strandScene;
SpectrumSource strandSpectrumSource = nullptr;

namespace {
constexpr int kSpectrumSize = 1024;
constexpr float kCardDepth = -16.0f;
constexpr float kCardScale = 0.01f;  // scene units per image pixel

int pickWithRand() { return std::rand(); }

void readSpectrum(float* values) {
    if (strandSpectrumSource != nullptr) {
        strandSpectrumSource(values, kSpectrumSize);
        return;
    }
    // Without a sound system there are no tracks either; the cleared array then reads as silence.
    Track* track = tracks != nullptr ? &tracks[RunPlan.currentSong] : nullptr;
    Sound::getSpectrum(track, values, kSpectrumSize);
}

void setLight(float t, float loudness) {
    const Vec3 p = strandLightPosition(t);
    const float a = strandAmbientLevel(loudness);
    const GLfloat position[4] = {p.x, p.y, p.z, 1.0f};
    const GLfloat ambient[4] = {a, a, a, 1.0f};
    const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glLightfv(GL_LIGHT1, GL_POSITION, position);
    glLightfv(GL_LIGHT1, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT1, GL_SPECULAR, white);
    glShadeModel(GL_FLAT);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT1);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
}

void setFog() {
    const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogfv(GL_FOG_COLOR, white);
    glFogf(GL_FOG_DENSITY, 0.15f);
    glHint(GL_FOG_HINT, GL_DONT_CARE);
    glFogf(GL_FOG_START, RunPlan.layoutVariant ? 120.0f : 100.0f);
    glFogf(GL_FOG_END, RunPlan.layoutVariant ? 210.0f : 190.0f);
    glEnable(GL_FOG);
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

float frameSpectrumSum(const float values[1024]) {
    float sum = 0.0f;
    for (int i = 0; i < kSpectrumSize - 1; ++i) sum += values[i];
    return sum;
}

bool advanceStrandCut(StrandSceneState& state, float loudness, const ShotRange& shots,
                      int (*pickCredit)()) {
    state.spectrumEnergy += loudness;
    if (!(state.spectrumEnergy > state.beatThreshold)) return false;

    state.currentShot += 1;
    state.spectrumEnergy -= state.beatThreshold;
    if (state.currentShot >= shots.first + shots.count) state.currentShot = shots.first;
    state.beatThreshold = float(100.0 + frand() * 150.0);

    // Tested before this cut's pick: the cut that finds all five already picked hides the card for
    // good, and the image it picks is never seen.
    bool anyLeft = false;
    for (bool shown : state.creditShown) anyLeft = anyLeft || !shown;
    state.creditsVisible = anyLeft;

    const int u = pickCredit() % kCreditCount;
    state.creditIndex = u;
    state.creditShown[u] = true;
    return true;
}

float strandGrowthPhase(float t, int shotCount) {
    return float(std::fmod(double(shotCount) * double(t), 1.0));
}

Vec3 strandLightPosition(float t) {
    if (!RunPlan.lightOrbits) return RunPlan.fixedLightPos;
    const double s = RunPlan.lightSpeed;
    return Vec3(float(50.0 * std::cos(11.0 * s * t)), float(47.0 * std::cos(18.0 * s * t)),
                float(66.0 * std::sin(6.0 * s * t)));
}

float strandAmbientLevel(float loudness) {
    return RunPlan.lightFollowsSpectrum ? 0.2f + 0.04f * loudness : 0.2f;
}

void drawStrandScene(float t) {
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);

    float values[kSpectrumSize] = {};
    readSpectrum(values);
    const float loudness = frameSpectrumSum(values);
    advanceStrandCut(strandScene, loudness, RunPlan.shotsOne, pickWithRand);

    cameraRig->apply(strandScene.currentShot);
    setLight(t, loudness);
    setFog();

    const float g = strandGrowthPhase(t, RunPlan.shotCountOne);
    for (int i = 0; i < strandCount; ++i)
        for (const Box* box : strands[i]->boxes) box->draw(g);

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
