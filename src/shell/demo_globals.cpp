/*
 * Holds the run's shared state; the pointers start null, and tracks and cameraRig must be set
 * before the first frame is drawn.
 */
#include "shell/demo_globals.h"

#include "shell/demo_settings.h"
#include "shell/run_plan.h"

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
