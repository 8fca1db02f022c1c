#pragma once
// What both effects (and the debug overlay) share each frame: the spectrum of the song now playing
// and its loudness, the camera cut rule, and the one point light and white fog of both scenes.
#include "math/vec3.h"          // Required for: Vec3
#include "math/view_frustum.h"  // Required for: ViewFrustum

class QuadBatch;

constexpr int kSpectrumValues = 1024;

// Where the spectrum comes from. Null (the default) means the sound system's spectrum of the song
// now playing; tests and benchmarks put a recorded loudness track here.
using SpectrumSource = void (*)(float* values, int count);
extern SpectrumSource spectrumSourceOverride;

// Clears values, then fills them with the spectrum of the song now playing. Without a sound system
// (or a song) nothing is written, so the frame reads silence.
void readSongSpectrum(float values[kSpectrumValues]);

// The frame's loudness: the first 1023 of the 1024 values, summed in index order.
float spectrumLoudness(const float values[kSpectrumValues]);

// Adds the frame's loudness to energy; when it is strictly above threshold, cuts once: the next shot
// of [first, first + count), wrapping, the threshold subtracted (the excess carries over) and a new
// threshold 100 + 150·frand(). True when it cut.
bool advanceCameraCut(float& energy, float& threshold, int& shot, int first, int count, float loudness);

// Light 1 at progress: on its orbit or standing still, as the run plan says.
Vec3 sceneLightPosition(float progress);
// 0.2, or following the loudness when the run plan says so (passed on above 1 as computed).
float sceneAmbientLevel(float loudness);
// Sets light 1 (after the camera, so in world coordinates), flat shading and colour material.
void setSceneLight(float progress, float loudness);
// White linear fog, nearer for the upright layout.
void setSceneFog();

// Boxes wholly outside the view are not sent to OpenGL, which would clip them away anyway. On by
// default; tests and benchmarks turn it off to show that the pictures are the same without it.
extern bool boxCullingEnabled;
// The view of the current projection and modelview matrices in *view, or null when culling is off.
const ViewFrustum* cullingView(ViewFrustum* view);

// Filled boxes are sent in client vertex arrays, a run of equal blending at a time, instead of one
// immediate-mode call per vertex: the same pixels for far less of the driver's work. On by
// default; tests and benchmarks turn it off to compare.
extern bool boxBatchingEnabled;
// The frame's batch for the boxes (its storage kept from frame to frame), or null when batching is
// off.
QuadBatch* boxBatch();
