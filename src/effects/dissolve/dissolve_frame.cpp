// The GL side of effect two's frame: camera, fog, traces, light, the standing structure and the
// drifting boxes, in that order.
#include "platform/gl_headers.h"

#include <cmath>

#include "effects/dissolve/dissolve.h"
#include "effects/scene_common.h"
#include "effects/strands/strands.h"
#include "gfx/quad_batch.h"        // Required for: QuadBatch
#include "math/camera_path_set.h"  // Required for: CameraPathSet::apply
#include "run/demo_globals.h"      // Required for: cameraRig
#include "run/run_plan.h"          // Required for: RunPlan

namespace {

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

// What is left standing, fully grown; the envelope does not apply to it.
void drawStructure(const ViewFrustum* view) {
    for (int s = 0; s < strandCount; ++s) {
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        if (DissolveSettings.hideStructure || strands[s] == nullptr) continue;
        QuadBatch* batch = boxBatch();
        for (const Box* box : strands[s]->boxes) box->draw(1.0f, view, batch);
        if (batch != nullptr) batch->flush();
    }
}

// The update of one frame, shared by the drawn frame and the fast-forward; the life of the detached
// boxes is spent later, as they are walked.
DissolveFrame updateDissolveFrame(float progress) {
    float spectrum[kSpectrumValues];
    readSongSpectrum(spectrum);
    return updateDissolve(DissolveSettings, DissolveState, strands, strandCount, RunPlan.shotsTwoFirst,
                          RunPlan.shotsTwoCount, progress, spectrum);
}

}  // namespace

void advanceDissolve(float progress) {
    const DissolveFrame frame = updateDissolveFrame(progress);
    walkDetachedBoxes(DissolveState.detachedBoxes, frame.step, [](Box*, float) {});
}

void renderDissolve(float progress) {
    const DissolveFrame frame = updateDissolveFrame(progress);

    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glLoadIdentity();
    if (cameraRig != nullptr) cameraRig->apply(DissolveState.shotIndex);
    setSceneFog();
    drawTraces(traceColourFor(DissolveSettings, frame.loudness), frame.envelope);
    setSceneLight(progress, frame.loudness);
    ViewFrustum frustum;
    const ViewFrustum* view = cullingView(&frustum);
    drawStructure(view);

    const DissolveSettingsRecord& settings = DissolveSettings;
    walkDetachedBoxes(DissolveState.detachedBoxes, frame.step, [&](Box* box, float share) {
        if (!settings.detachedVisible) return;  // it fades unseen
        if (share > 1.0f) share = 1.0f;         // life gained by a seek back
        box->drawOffset(share * frame.envelope, driftOffset(settings, *box, share), view);
    });

    glDisable(GL_FOG);
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT1);
    glDisable(GL_COLOR_MATERIAL);
}
