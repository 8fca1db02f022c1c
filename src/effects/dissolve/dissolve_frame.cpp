// The GL side of effect two's frame: camera, fog, traces, light, the standing structure and the
// drifting boxes, in that order.
#include <GL/gl.h>

#include <cmath>

#include "audio/sound.h"
#include "effects/dissolve/dissolve.h"
#include "effects/strands/strands.h"
#include "math/camera_path_set.h"
#include "shell/demo_globals.h"
#include "shell/run_plan.h"

namespace {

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

// All traces in one batch, unlit.
void drawTraces(const Vec3& colour, float envelope) {
    const DissolveStateRecord& s = DissolveState;
    glEnable(GL_DEPTH_TEST);
    glLineWidth(2.0f);
    glBegin(GL_LINES);
    for (int i = 0; i < s.traceCount; ++i) {
        glColor4f(colour.x, colour.y, colour.z, envelope * s.traceAlphaFrom[i]);
        glVertex3fv(&s.traceFrom[i].x);
        glColor4f(colour.x, colour.y, colour.z, envelope * s.traceAlphaTo[i]);
        glVertex3fv(&s.traceTo[i].x);
    }
    glEnd();
}

// Given after the camera, so the position is a point in world space.
void setLight(float progress, float loudness) {
    GLfloat position[4] = {RunPlan.fixedLightPos.x, RunPlan.fixedLightPos.y, RunPlan.fixedLightPos.z,
                           1.0f};
    if (RunPlan.lightOrbits) {
        const double lp = double(RunPlan.lightSpeed) * double(progress);
        position[0] = GLfloat(50.0 * std::cos(11.0 * lp));
        position[1] = GLfloat(47.0 * std::cos(18.0 * lp));
        position[2] = GLfloat(66.0 * std::sin(6.0 * lp));
    }
    const GLfloat a = RunPlan.lightFollowsSpectrum ? 0.2f + 0.04f * loudness : 0.2f;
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

// What is left standing, fully grown; the envelope does not apply to it.
void drawStructure() {
    for (int s = 0; s < strandCount; ++s) {
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        if (DissolveSettings.hideStructure || strands[s] == nullptr) continue;
        for (const Box* box : strands[s]->boxes) box->draw(1.0f);
    }
}

}  // namespace

void renderDissolve(float progress) {
    float spectrum[kSpectrumValues] = {};
    Track* track = tracks != nullptr ? &tracks[RunPlan.currentSong] : nullptr;
    Sound::getSpectrum(track, spectrum, kSpectrumValues);
    const DissolveFrame frame =
        updateDissolve(DissolveSettings, DissolveState, strands, strandCount, RunPlan.shotsTwoFirst,
                       RunPlan.shotsTwoCount, progress, spectrum);

    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glLoadIdentity();
    if (cameraRig != nullptr) cameraRig->apply(DissolveState.shotIndex);
    setFog();
    drawTraces(traceColourFor(DissolveSettings, frame.loudness), frame.envelope);
    setLight(progress, frame.loudness);
    drawStructure();

    const DissolveSettingsRecord& settings = DissolveSettings;
    walkDetachedBoxes(DissolveState.detachedBoxes, frame.step, [&](Box* box, float share) {
        if (!settings.detachedVisible) return;  // it fades unseen
        if (share > 1.0f) share = 1.0f;  // life gained by a seek back
        box->drawOffset(share * frame.envelope, driftOffset(settings, *box, share));
    });

    glDisable(GL_FOG);
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT1);
    glDisable(GL_COLOR_MATERIAL);
}
