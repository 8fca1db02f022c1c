/*
 * Holds the dialog as a constant table and answers layout, keyboard and result questions from it.
 * Tab and arrow moves work on positions in the controls array, readRunChoices works on ids, and
 * controlIndex turns an id into a position. Reordering rows therefore changes the tab order and
 * the arrow-key groups.
 */
#include "shell/setup_dialog_template.h"

namespace {

using K = DialogControlKind;
namespace ids = setup_dialog_ids;

// Radio buttons take no tab stop, so Tab cycles through the first four rows. The group boxes set
// no groupStart and so fall into the resolution buttons' arrow-key group.
const DialogControl controls[] = {
    {ids::run, "Run", K::PushButton, true, true, 7, 149, 58, 15},
    {ids::quit, "Quit", K::PushButton, true, false, 7, 167, 58, 15},
    {ids::fullscreen, "Fullscreen", K::CheckBox, true, false, 13, 19, 48, 10},
    {ids::music, "Music", K::CheckBox, true, false, 13, 31, 35, 10},
    {ids::resolution1280, "1280x1024", K::RadioButton, false, true, 12, 60, 51, 10},
    {ids::resolution1024, "1024x768", K::RadioButton, false, false, 12, 73, 47, 10},
    {0, "Options", K::GroupBox, false, false, 7, 7, 61, 39},
    {0, "FSAA", K::GroupBox, false, false, 7, 89, 61, 55},
    {0, "Resolution", K::GroupBox, false, false, 7, 49, 61, 39},
    {ids::fsaaOff, "Off", K::RadioButton, false, true, 12, 98, 50, 13},
    {ids::fsaa2, "2 Samples", K::RadioButton, false, false, 12, 111, 50, 13},
    {ids::fsaa4, "4 Samples", K::RadioButton, false, false, 12, 125, 50, 13},
};

const DialogTemplate setupTemplate = {"Halcyone", 80, 193, 8, controls, int(sizeof controls / sizeof controls[0])};

// a * b / c rounded half away from zero, for non-negative a and positive b, c.
int scaleRounded(int a, int b, int c) { return (a * b + c / 2) / c; }

bool groupStartAt(const DialogTemplate& dialog, int index) { return index == 0 || dialog.controls[index].groupStart; }

}  // namespace

const DialogTemplate& setupDialogTemplate() { return setupTemplate; }

// 7 units give (42 + 2) / 4 = 11 pixels.
int dialogUnitsToPixelsX(int units) { return scaleRounded(units, 6, 4); }
int dialogUnitsToPixelsY(int units) { return scaleRounded(units, 13, 8); }

int nextTabStop(const DialogTemplate& dialog, int from, bool forward) {
    const int n = dialog.controlCount;
    for (int step = 1; step <= n; ++step) {
        // % keeps a negative sign, so n is added back: one step back from 0 gives -1, then 11 of
        // twelve controls.
        const int i = ((forward ? from + step : from - step) % n + n) % n;
        if (dialog.controls[i].tabStop) return i;
    }
    return from;
}

int nextInGroup(const DialogTemplate& dialog, int from, bool forward) {
    // `from` must be a valid position; the -1 of controlIndex would walk off the table.
    int first = from;
    while (!groupStartAt(dialog, first)) --first;
    int last = from;
    while (last + 1 < dialog.controlCount && !groupStartAt(dialog, last + 1)) ++last;
    const int size = last - first + 1;
    for (int step = 1; step < size; ++step) {
        // Forward from 1024x768 (position 5, group 4 to 8), offsets 2 to 4 are group boxes and 5
        // wraps to 0, the 1280x1024 button.
        const int offset = from - first + (forward ? step : -step);
        const int i = first + (offset % size + size) % size;
        if (dialog.controls[i].kind != DialogControlKind::GroupBox) return i;
    }
    return from;
}

int controlIndex(const DialogTemplate& dialog, int id) {
    for (int i = 0; i < dialog.controlCount; ++i)
        if (dialog.controls[i].id == id) return i;
    return -1;
}

void readRunChoices(const std::function<bool(int id)>& selected, DemoSettingsRecord* settings) {
    if (selected(ids::fsaaOff)) settings->fsaaSamples = 0;
    if (selected(ids::fsaa2)) settings->fsaaSamples = 2;
    if (selected(ids::fsaa4)) settings->fsaaSamples = 4;
    if (selected(ids::resolution1280)) {
        settings->width = 1280;
        settings->height = 1024;
    }
    if (selected(ids::resolution1024)) {
        settings->width = 1024;
        settings->height = 768;
    }
    // Written on every call, unlike the radio fields, so an unchecked box stores false.
    settings->musicEnabled = selected(ids::music);
    settings->fullscreen = selected(ids::fullscreen);
}
