/*
 * Gives the run's shared globals their storage; the pointers begin null, and the two records begin
 * with the defaults of their types.
 */
#include "run/demo_globals.h"

#include "run/demo_settings.h"
#include "run/run_plan.h"

DemoSettingsRecord DemoSettings;
RunPlanRecord RunPlan;

Sound* soundSystem = nullptr;
Track* tracks = nullptr;
CameraPathSet* cameraRig = nullptr;
Texture* titleImage = nullptr;
Texture* logoImage = nullptr;
Texture* codeImage = nullptr;
Texture* musicImage = nullptr;
Texture* partyImage = nullptr;
float clearColour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
bool debugOverlay = false;
