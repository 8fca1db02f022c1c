/*
 * Turns the playing song's spectrum into one loudness figure per frame, which then drives the
 * camera cuts and, if the run plan asks for it, the ambient light. Cut state belongs to the caller
 * and is passed by reference, so each scene can keep its own. Culling and lighting read the
 * current OpenGL matrices, so the camera must be applied before either.
 */
#include "effects/scene_common.h"

#include "platform/gl_headers.h"

#include <cmath>
#include <cstring>

#include "audio/sound.h"       // Required for: Track, Sound
#include "gfx/quad_batch.h"    // Required for: QuadBatch
#include "math/random.h"       // Required for: frand
#include "run/demo_globals.h"  // Required for: tracks
#include "run/run_plan.h"      // Required for: RunPlan

SpectrumSource spectrumSourceOverride = nullptr;
bool boxCullingEnabled = true;
bool boxBatchingEnabled = true;

QuadBatch* boxBatch() {
    static QuadBatch* batch = new QuadBatch;
    return boxBatchingEnabled ? batch : nullptr;
}

const ViewFrustum* cullingView(ViewFrustum* view) {
    if (!boxCullingEnabled) return nullptr;
    GLfloat projection[16], modelview[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    *view = ViewFrustum::fromMatrices(projection, modelview);
    return view;
}

void readSongSpectrum(float values[kSpectrumValues]) {
    // The size is spelled out because an array parameter is really a pointer, so sizeof(values)
    // would be wrong.
    std::memset(values, 0, sizeof(float) * kSpectrumValues);
    if (spectrumSourceOverride != nullptr) {
        spectrumSourceOverride(values, kSpectrumValues);
        return;
    }
    Track* track = tracks != nullptr ? &tracks[RunPlan.currentSong] : nullptr;
    Sound::getSpectrum(track, values, kSpectrumValues);
}

float spectrumLoudness(const float values[kSpectrumValues]) {
    float sum = 0.0f;
    // Float sums depend on order, so reordering could move a cut to another frame.
    for (int i = 0; i < kSpectrumValues - 1; ++i) sum += values[i];
    return sum;
}

bool advanceCameraCut(float& energy, float& threshold, int& shot, int first, int count, float loudness) {
    energy += loudness;
    // Written negated so that a NaN energy never cuts.
    if (!(energy > threshold)) return false;
    shot += 1;
    // Must precede the redraw below: energy 77 against threshold 70 carries over 7.
    energy -= threshold;
    // With first 4 and count 3, shot 6 steps to 7 and wraps to 4.
    if (shot >= first + count) shot = first;
    threshold = float(100.0 + frand() * 150.0);
    return true;
}

Vec3 sceneLightPosition(float progress) {
    if (!RunPlan.lightOrbits) return RunPlan.fixedLightPos;
    const double s = RunPlan.lightSpeed;
    // At progress 0 the light stands at (50, 47, 0).
    return Vec3(float(50.0 * std::cos(11.0 * s * progress)), float(47.0 * std::cos(18.0 * s * progress)),
                float(66.0 * std::sin(6.0 * s * progress)));
}

float sceneAmbientLevel(float loudness) { return RunPlan.lightFollowsSpectrum ? 0.2f + 0.04f * loudness : 0.2f; }

void setSceneLight(float progress, float loudness) {
    const Vec3 p = sceneLightPosition(progress);
    const float a = sceneAmbientLevel(loudness);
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
    // Selected before enabling, since enabling immediately copies the current colour into the
    // selected material parameters.
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
}

void setSceneFog() {
    const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogfv(GL_FOG_COLOR, white);
    glFogf(GL_FOG_DENSITY, 0.15f);
    glHint(GL_FOG_HINT, GL_DONT_CARE);
    // Both layouts fade over 90 units; only the distance shifts by 20.
    glFogf(GL_FOG_START, RunPlan.layoutVariant ? 120.0f : 100.0f);
    glFogf(GL_FOG_END, RunPlan.layoutVariant ? 210.0f : 190.0f);
    glEnable(GL_FOG);
}
