#pragma once
// A modal FLTK dialog laid out from a DialogTemplate, with the keys of a Windows dialog: Tab and
// Shift+Tab walk the tab stops in template order, the arrow keys move within a group (checking the
// radio button they land on), Return presses a focused push button. The setup dialog and the
// screen saver's settings are both made this way. Needs an open dialog display (dialog_display.h).
#include <FL/Fl_Button.H>

#include <functional>
#include <memory>
#include <vector>

#include "shell/setup_dialog_template.h"

class DialogWindow;

class TemplateDialog {
public:
    explicit TemplateDialog(const DialogTemplate& dialog);
    ~TemplateDialog();
    TemplateDialog(const TemplateDialog&) = delete;
    TemplateDialog& operator=(const TemplateDialog&) = delete;

    // What a push button, the close box (Alt+F4 too) or Escape does. Escape does nothing unless
    // given something to do; the close box does nothing either until told (close() ends the dialog).
    void onPress(int id, std::function<void()> action);
    void onClose(std::function<void()> action);
    void onEscape(std::function<void()> action);

    // Checks a check box or radio button (a radio button's set clears its others).
    void check(int id);
    // Whether the control is checked; false for an id that is not there.
    bool selected(int id) const;

    // Shows the dialog, focuses its first tab stop, and returns once close() has been called.
    void run();
    void close();

private:
    Fl_Button* button(int id) const;
    int focusedIndex() const;
    bool navigate(int key, int state);
    void moveFocus(int index, bool clickRadio);

    const DialogTemplate& dialog_;
    std::unique_ptr<DialogWindow> window_;
    std::vector<Fl_Widget*> controls_;  // one per template control, in template order
    std::vector<std::function<void()>> pressActions_;
    std::function<void()> closeAction_;
    std::function<void()> escapeAction_;
};
