#include "shell/setup_dialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Round_Button.H>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/dialog_display.h"  // Required for: openDialogDisplay, closeDialogDisplay
#include "platform/dialog_widgets.h"  // Required for: GroupFrame, RadioSet
#include "platform/dialog_window.h"   // Required for: DialogWindow
#include "run/demo_settings.h"        // Required for: DemoSettingsRecord
#include "shell/setup_dialog_template.h"

namespace {

// Points to pixels at 96 dpi: 8 points is 11 px.
int fontPixels(int points) { return (points * 96 + 36) / 72; }

class SetupDialog {
public:
    explicit SetupDialog(const DialogTemplate& dialog);

    // Shows the dialog and returns when Run, Quit, the close box or Alt+F4 has ended it.
    void run();

    // What the viewer chose; runConfirmed only when Run ended the dialog.
    const DemoSettingsRecord& chosen() const { return chosen_; }

private:
    Fl_Widget* makeControl(const DialogControl& control) const;
    Fl_Button* button(int id) const;
    bool selected(int id) const;
    int focusedIndex() const;
    bool navigate(int key, int state);
    void moveFocus(int index, bool clickRadio);
    void runPressed();
    void quitPressed();
    void closeRequested();

    static void onRun(Fl_Widget*, void* self) { static_cast<SetupDialog*>(self)->runPressed(); }
    static void onQuit(Fl_Widget*, void* self) { static_cast<SetupDialog*>(self)->quitPressed(); }
    static void onClose(Fl_Widget*, void* self);

    const DialogTemplate& dialog_;
    std::unique_ptr<DialogWindow> window_;
    std::vector<Fl_Widget*> controls_;  // one per template control, in template order
    DemoSettingsRecord chosen_;
};

SetupDialog::SetupDialog(const DialogTemplate& dialog)
    : dialog_(dialog),
      window_(std::make_unique<DialogWindow>(dialogUnitsToPixelsX(dialog.width), dialogUnitsToPixelsY(dialog.height),
                                             dialog.caption)) {
    window_->begin();
    RadioSet* radioSet = nullptr;
    for (int i = 0; i < dialog.controlCount; ++i) {
        const DialogControl& control = dialog.controls[i];
        const bool radio = control.kind == DialogControlKind::RadioButton;
        if (radioSet != nullptr && (!radio || control.groupStart)) {
            radioSet->end();
            radioSet = nullptr;
        }
        if (radio && radioSet == nullptr) {
            // The set spans this button and the radio buttons that follow it in the same group.
            int last = i;
            while (last + 1 < dialog.controlCount && dialog.controls[last + 1].kind == DialogControlKind::RadioButton &&
                   !dialog.controls[last + 1].groupStart)
                ++last;
            int left = dialog.controls[i].x, top = dialog.controls[i].y;
            int right = left, bottom = top;
            for (int j = i; j <= last; ++j) {
                const DialogControl& c = dialog.controls[j];
                left = std::min(left, c.x);
                top = std::min(top, c.y);
                right = std::max(right, c.x + c.width);
                bottom = std::max(bottom, c.y + c.height);
            }
            const int x = dialogUnitsToPixelsX(left), y = dialogUnitsToPixelsY(top);
            radioSet = new RadioSet(x, y, dialogUnitsToPixelsX(right) - x, dialogUnitsToPixelsY(bottom) - y);
        }
        controls_.push_back(makeControl(control));
    }
    if (radioSet != nullptr) radioSet->end();
    window_->end();

    window_->callback(onClose, this);
    window_->onKey = [this](int key, int state) { return navigate(key, state); };
    button(setup_dialog_ids::run)->callback(onRun, this);
    button(setup_dialog_ids::quit)->callback(onQuit, this);
}

Fl_Widget* SetupDialog::makeControl(const DialogControl& control) const {
    const int x = dialogUnitsToPixelsX(control.x);
    const int y = dialogUnitsToPixelsY(control.y);
    const int w = dialogUnitsToPixelsX(control.width);
    const int h = dialogUnitsToPixelsY(control.height);
    Fl_Widget* widget = nullptr;
    switch (control.kind) {
        case DialogControlKind::PushButton: widget = new Fl_Button(x, y, w, h, control.text); break;
        case DialogControlKind::CheckBox: widget = new Fl_Check_Button(x, y, w, h, control.text); break;
        case DialogControlKind::RadioButton:
            widget = new Fl_Round_Button(x, y, w, h, control.text);
            widget->type(FL_RADIO_BUTTON);
            break;
        case DialogControlKind::GroupBox: widget = new GroupFrame(x, y, w, h, control.text); break;
    }
    widget->labelfont(FL_HELVETICA);
    widget->labelsize(fontPixels(dialog_.fontPoints));
    return widget;
}

Fl_Button* SetupDialog::button(int id) const {
    const int index = controlIndex(dialog_, id);
    if (index < 0 || dialog_.controls[index].kind == DialogControlKind::GroupBox) return nullptr;
    return static_cast<Fl_Button*>(controls_[index]);
}

bool SetupDialog::selected(int id) const {
    const Fl_Button* b = button(id);
    return b != nullptr && b->value() == 1;
}

int SetupDialog::focusedIndex() const {
    for (int i = 0; i < int(controls_.size()); ++i)
        if (controls_[i] == Fl::focus()) return i;
    return -1;
}

// The Windows dialog keys: Tab and Shift+Tab walk the tab stops in template order, the arrow keys
// move within the focused control's group (checking a radio button they land on), Return presses a
// focused push button and does nothing elsewhere.
bool SetupDialog::navigate(int key, int state) {
    const int from = focusedIndex();
    switch (key) {
        case FL_Tab: moveFocus(nextTabStop(dialog_, from, (state & FL_SHIFT) == 0), false); return true;
        case FL_Left:
        case FL_Up:
        case FL_Right:
        case FL_Down:
            if (from >= 0) moveFocus(nextInGroup(dialog_, from, key == FL_Right || key == FL_Down), true);
            return true;
        case FL_Enter:
        case FL_KP_Enter:
            if (from >= 0 && dialog_.controls[from].kind == DialogControlKind::PushButton)
                controls_[from]->do_callback();
            return true;
        default: return false;
    }
}

void SetupDialog::moveFocus(int index, bool clickRadio) {
    if (index < 0 || index >= int(controls_.size())) return;
    controls_[index]->take_focus();
    if (clickRadio && dialog_.controls[index].kind == DialogControlKind::RadioButton)
        static_cast<Fl_Button*>(controls_[index])->setonly();
}

void SetupDialog::run() {
    for (int id : setupDialogDefaultChecks) button(id)->value(1);
    window_->showAsDialog();
    moveFocus(nextTabStop(dialog_, -1, true), false);
    while (window_->shown()) Fl::wait();
}

void SetupDialog::runPressed() {
    readRunChoices([this](int id) { return selected(id); }, &chosen_);
    chosen_.runConfirmed = true;
    window_->hide();
}

void SetupDialog::quitPressed() {
    chosen_.runConfirmed = false;
    closeRequested();
}

void SetupDialog::closeRequested() { window_->hide(); }

void SetupDialog::onClose(Fl_Widget*, void* self) {
    // FLTK turns an unhandled Escape into a close request; this dialog ignores Escape.
    if ((Fl::event() == FL_KEYBOARD || Fl::event() == FL_SHORTCUT) && Fl::event_key() == FL_Escape) return;
    static_cast<SetupDialog*>(self)->closeRequested();
}

}  // namespace

SetupDialogResult runSetupDialog() {
    SetupDialogResult result;
    // FLTK exits the process when it cannot open the display itself, so open it here first.
    if (!openDialogDisplay(&result.error)) return result;
    Fl::scheme("none");
    {
        SetupDialog dialog(setupDialogTemplate());
        dialog.run();
        result.settings = dialog.chosen();
    }
    // Gone from the screen and disconnected before the demo opens its own window.
    Fl::flush();
    closeDialogDisplay();
    result.shown = true;
    return result;
}
