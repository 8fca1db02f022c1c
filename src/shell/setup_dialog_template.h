#pragma once
// The setup dialog as a table: caption, size, font and controls in dialog units, in the order that is
// also the tab order. The FLTK code lays itself out from this table; keyboard navigation, the
// defaults and the reading of the choices are plain functions over it, so they can be checked
// without a display.
#include <functional>

#include "run/demo_settings.h"  // Required for: DemoSettingsRecord

enum class DialogControlKind { PushButton, CheckBox, RadioButton, GroupBox };

struct DialogControl {
    int id;  // 0: a control nobody addresses (the group boxes)
    const char* text;
    DialogControlKind kind;
    bool tabStop;             // reached by Tab
    bool groupStart;          // starts an arrow-key group (the first control always does)
    int x, y, width, height;  // dialog units
};

struct DialogTemplate {
    const char* caption;
    int width, height;  // dialog units, client area
    int fontPoints;
    const DialogControl* controls;
    int controlCount;
};

namespace setup_dialog_ids {
constexpr int run = 1006;
constexpr int quit = 1007;
constexpr int fullscreen = 1008;
constexpr int music = 1009;
constexpr int resolution1280 = 1014;
constexpr int resolution1024 = 1013;
constexpr int fsaaOff = 1026;
constexpr int fsaa2 = 1027;
constexpr int fsaa4 = 1028;
}  // namespace setup_dialog_ids

const DialogTemplate& setupDialogTemplate();

// Controls checked when the dialog opens, in the order they are checked.
constexpr int setupDialogDefaultChecks[] = {setup_dialog_ids::resolution1024, setup_dialog_ids::fsaa4,
                                            setup_dialog_ids::fullscreen, setup_dialog_ids::music};

// Dialog units to pixels for an 8-point sans at 96 dpi (base units 6 x 13 px), rounded half away
// from zero as the Windows dialog manager does: 80 x 193 units -> 120 x 314 px.
int dialogUnitsToPixelsX(int units);
int dialogUnitsToPixelsY(int units);

// Index of the control that Tab (forward) or Shift+Tab (back) moves to from control `from`;
// `from` itself when no control takes tab stops.
int nextTabStop(const DialogTemplate& dialog, int from, bool forward);

// Index of the control an arrow key moves to inside the arrow-key group of control `from`,
// wrapping around the group and passing over group boxes.
int nextInGroup(const DialogTemplate& dialog, int from, bool forward);

// Index of the control with this id, or -1.
int controlIndex(const DialogTemplate& dialog, int id);

// What Run does with the controls' states, in its fixed order: anti-aliasing, resolution, music,
// full screen. A radio group with no selected button leaves its fields as they were.
void readRunChoices(const std::function<bool(int id)>& selected, DemoSettingsRecord* settings);
