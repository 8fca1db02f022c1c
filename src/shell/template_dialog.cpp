/*
 * Builds FLTK widgets from a dialog table and runs them as a modal dialog. The constructor makes
 * one widget per table row, so a single index serves the table, controls_ and pressActions_ alike,
 * and ids are turned into that index on each call. Keys arrive through the window's onKey hook in
 * navigate, which asks the table's own functions where focus goes next. Actions are registered
 * before run, which loops until one of them calls close.
 */
#include "shell/template_dialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Round_Button.H>

#include <algorithm>
#include <utility>

#include "platform/dialog_widgets.h"  // Required for: GroupFrame, RadioSet
#include "platform/dialog_window.h"   // Required for: DialogWindow

namespace {

// Points to pixels at 96 dpi: 8 points is 11 px.
int fontPixels(int points) { return (points * 96 + 36) / 72; }

// An FLTK widget joins the group that is open when it is constructed, so the caller must have the
// window or the right radio set open. The label is not copied: the table's text has to outlive the
// widget.
Fl_Widget* makeControl(const DialogControl& control, int fontPoints) {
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
    widget->labelsize(fontPixels(fontPoints));
    return widget;
}

// The set spans the radio button at `first` and those that follow it in the same group.
RadioSet* radioSetFrom(const DialogTemplate& dialog, int first) {
    int last = first;
    while (last + 1 < dialog.controlCount && dialog.controls[last + 1].kind == DialogControlKind::RadioButton &&
           !dialog.controls[last + 1].groupStart)
        ++last;
    int left = dialog.controls[first].x, top = dialog.controls[first].y;
    int right = left, bottom = top;
    for (int j = first; j <= last; ++j) {
        const DialogControl& c = dialog.controls[j];
        left = std::min(left, c.x);
        top = std::min(top, c.y);
        right = std::max(right, c.x + c.width);
        bottom = std::max(bottom, c.y + c.height);
    }
    // Edges are converted first and then subtracted, so the size follows their rounding: units 5
    // to 10 become 8 and 15 px, a width of 7, while converting the width 5 directly would give 8.
    const int x = dialogUnitsToPixelsX(left), y = dialogUnitsToPixelsY(top);
    return new RadioSet(x, y, dialogUnitsToPixelsX(right) - x, dialogUnitsToPixelsY(bottom) - y);
}

}  // namespace

// The table is kept by reference and must outlive the dialog. pressActions_ gets its full size up
// front because each push button's callback holds the address of its slot; resizing the vector
// later would leave those addresses dangling.
TemplateDialog::TemplateDialog(const DialogTemplate& dialog)
    : dialog_(dialog),
      window_(std::make_unique<DialogWindow>(dialogUnitsToPixelsX(dialog.width), dialogUnitsToPixelsY(dialog.height),
                                             dialog.caption)),
      pressActions_(std::size_t(dialog.controlCount)) {
    window_->begin();
    RadioSet* radioSet = nullptr;
    for (int i = 0; i < dialog.controlCount; ++i) {
        const DialogControl& control = dialog.controls[i];
        const bool radio = control.kind == DialogControlKind::RadioButton;
        // A radio button that starts a group closes the previous set here and opens its own just
        // below, so two adjacent radio groups never share a set.
        if (radioSet != nullptr && (!radio || control.groupStart)) {
            radioSet->end();
            radioSet = nullptr;
        }
        if (radio && radioSet == nullptr) radioSet = radioSetFrom(dialog, i);
        controls_.push_back(makeControl(control, dialog.fontPoints));
        if (control.kind == DialogControlKind::PushButton)
            controls_.back()->callback(
                [](Fl_Widget*, void* action) {
                    auto* f = static_cast<std::function<void()>*>(action);
                    // The slot stays empty until onPress fills it, and calling an empty
                    // std::function would throw.
                    if (*f) (*f)();
                },
                &pressActions_[std::size_t(i)]);
    }
    if (radioSet != nullptr) radioSet->end();
    window_->end();

    window_->callback(
        [](Fl_Widget*, void* self) {
            auto* d = static_cast<TemplateDialog*>(self);
            // FLTK turns an unhandled Escape into a close request: that is Escape's own business.
            if ((Fl::event() == FL_KEYBOARD || Fl::event() == FL_SHORTCUT) && Fl::event_key() == FL_Escape) return;
            if (d->closeAction_) d->closeAction_();
        },
        this);
    window_->onKey = [this](int key, int state) { return navigate(key, state); };
}

// Defined here because the header only declares DialogWindow, and unique_ptr needs the complete
// type to delete it.
TemplateDialog::~TemplateDialog() = default;

void TemplateDialog::onPress(int id, std::function<void()> action) {
    const int index = controlIndex(dialog_, id);
    if (index >= 0) pressActions_[std::size_t(index)] = std::move(action);
}

void TemplateDialog::onClose(std::function<void()> action) { closeAction_ = std::move(action); }
void TemplateDialog::onEscape(std::function<void()> action) { escapeAction_ = std::move(action); }

void TemplateDialog::check(int id) {
    Fl_Button* b = button(id);
    if (b == nullptr) return;
    // setonly also clears the other radio buttons in the same parent group, which value(1) would
    // not do.
    if (b->type() == FL_RADIO_BUTTON) b->setonly();
    else b->value(1);
}

Fl_Button* TemplateDialog::button(int id) const {
    const int index = controlIndex(dialog_, id);
    // A group box is a GroupFrame, not an Fl_Button, so it must be turned away before the cast.
    if (index < 0 || dialog_.controls[index].kind == DialogControlKind::GroupBox) return nullptr;
    return static_cast<Fl_Button*>(controls_[std::size_t(index)]);
}

bool TemplateDialog::selected(int id) const {
    const Fl_Button* b = button(id);
    return b != nullptr && b->value() == 1;
}

int TemplateDialog::focusedIndex() const {
    for (int i = 0; i < int(controls_.size()); ++i)
        if (controls_[std::size_t(i)] == Fl::focus()) return i;
    return -1;
}

bool TemplateDialog::navigate(int key, int state) {
    const int from = focusedIndex();
    // True means the key is used up, even when nothing moved, as with an arrow key while no
    // control has focus. Tab passes false for clickRadio, so walking through the dialog leaves the
    // choices alone, whereas arrows select the radio button they reach.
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
                controls_[std::size_t(from)]->do_callback();
            return true;
        case FL_Escape:
            if (!escapeAction_) return false;
            escapeAction_();
            return true;
        default: return false;
    }
}

void TemplateDialog::moveFocus(int index, bool clickRadio) {
    // Takes care of the -1 that nextTabStop hands back when nothing has focus and the table has no
    // tab stops.
    if (index < 0 || index >= int(controls_.size())) return;
    controls_[std::size_t(index)]->take_focus();
    if (clickRadio && dialog_.controls[index].kind == DialogControlKind::RadioButton)
        static_cast<Fl_Button*>(controls_[std::size_t(index)])->setonly();
}

void TemplateDialog::run() {
    window_->showAsDialog();
    // Starting from -1, before the first control, makes the forward search find the first tab
    // stop.
    moveFocus(nextTabStop(dialog_, -1, true), false);
    while (window_->shown()) Fl::wait();
}

// Hiding only ends the loop in run; the widgets live on, so selected can still be asked
// afterwards.
void TemplateDialog::close() { window_->hide(); }
