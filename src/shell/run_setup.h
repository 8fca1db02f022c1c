#pragma once
// Everything the start-up sequence does between opening the window (and the sound system) and the
// frame loop, in its fixed order: seeding, the run plan, the songs, the camera shots, the images and
// both effects' structures. Shared by the real-time run, --print-plan and the offline renderer, so all
// three draw exactly the same run from a seed.
#include <cstdint>

struct RunSetupHooks {
    // Called with the loading bar's values 0, 0.05, 0.2, 0.5 and 1; may be null.
    void (*progress)(float value, void* context) = nullptr;
    void* context = nullptr;
    // False: no GL context exists, so GL state and texture uploads are skipped (the random draws are
    // the same either way).
    bool graphics = true;
    // False: stop before building the effects' structures. Every plan draw comes before them, so the
    // plan and the camera shots are the same either way; tests that set up hundreds of runs in one
    // process use it, as the structures are made to last one run and are never freed.
    bool buildEffects = true;
};

// Frees the run's objects (songs, camera shots, pictures, both effects' structures and state) and
// puts the run's records back to their initial values. setUpRun does it first; endless play does it
// as soon as a run is over, to give the memory back before the next one loads.
void forgetRun();

// Seeds frand() and randInt() with seed, then loads the run.
void setUpRun(std::uint32_t seed, const RunSetupHooks& hooks);

// The same set-up a part at a time, each ending with its loading bar's report, for a caller that must
// give the browser its turn between them (the bar would otherwise never be seen).
class RunSetup {
public:
    RunSetup(std::uint32_t seed, const RunSetupHooks& hooks);
    // Does the next part; false once the last (the report of 1) is done.
    bool next();

private:
    std::uint32_t seed_;
    RunSetupHooks hooks_;
    int stage_ = 0;
};
