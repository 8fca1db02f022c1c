/*
 * Holds the dialog's controls as constant tables and converts between settings and control ids in
 * both directions. Two small tables pair each radio button with the value it stands for: opening
 * looks up the button for a value, and OK looks up the value for a button. A new radio choice
 * needs a row in the control table and one in its pair table.
 */
#include "shell/screen_saver_dialog_template.h"

namespace {

using K = DialogControlKind;
namespace ids = saver_dialog_ids;

const DialogControl controls[] = {
    {ids::ok, "OK", K::PushButton, true, true, 7, 156, 58, 15},
    {ids::cancel, "Cancel", K::PushButton, true, false, 7, 174, 58, 15},
    {ids::sound, "Sound", K::CheckBox, true, false, 13, 19, 40, 10},
    {0, "Options", K::GroupBox, false, false, 7, 7, 61, 27},
    {0, "FSAA", K::GroupBox, false, false, 7, 37, 61, 55},
    {0, "Frame cap", K::GroupBox, false, false, 7, 95, 61, 55},
    {ids::fsaaOff, "Off", K::RadioButton, false, true, 12, 46, 50, 13},
    {ids::fsaa2, "2 Samples", K::RadioButton, false, false, 12, 59, 50, 13},
    {ids::fsaa4, "4 Samples", K::RadioButton, false, false, 12, 73, 50, 13},
    {ids::fps20, "20 fps", K::RadioButton, false, true, 12, 104, 50, 13},
    {ids::fps30, "30 fps", K::RadioButton, false, false, 12, 117, 50, 13},
    {ids::fps60, "60 fps", K::RadioButton, false, false, 12, 131, 50, 13},
};

// The control count comes from the array itself, so an added row is included without a second
// edit.
const DialogTemplate saverTemplate = {"Halcyone screen saver", 80, 193, 8, controls,
                                      int(sizeof controls / sizeof controls[0])};

struct Choice {
    int id;
    int value;
};
// Each value must be one that parseScreenSaverSettings accepts, or the saved file would be refused
// at the next load.
const Choice fsaaChoices[] = {{ids::fsaaOff, 0}, {ids::fsaa2, 2}, {ids::fsaa4, 4}};
const Choice fpsChoices[] = {{ids::fps20, 20}, {ids::fps30, 30}, {ids::fps60, 60}};

}  // namespace

const DialogTemplate& screenSaverDialogTemplate() { return saverTemplate; }

// With sound on, 2 samples and a cap of 45 this gives the ids of Sound and 2 Samples only.
std::vector<int> screenSaverDialogChecks(const ScreenSaverSettings& settings) {
    std::vector<int> checks;
    if (settings.sound) checks.push_back(ids::sound);
    for (const Choice& c : fsaaChoices)
        if (c.value == settings.fsaaSamples) checks.push_back(c.id);
    for (const Choice& c : fpsChoices)
        if (c.value == settings.maxFps) checks.push_back(c.id);
    return checks;
}

void readScreenSaverChoices(const std::function<bool(int id)>& selected, ScreenSaverSettings* settings) {
    settings->sound = selected(ids::sound);
    for (const Choice& c : fsaaChoices)
        if (selected(c.id)) settings->fsaaSamples = c.value;
    for (const Choice& c : fpsChoices)
        if (selected(c.id)) settings->maxFps = c.value;
}
