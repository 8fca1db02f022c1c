/*
 * Adjusts two FLTK widgets for the dialog: one draws a captioned frame, the other passes
 * navigation keys up instead of acting on them.
 */
#include "platform/dialog_widgets.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

GroupFrame::GroupFrame(int x, int y, int width, int height, const char* caption)
    : Fl_Widget(x, y, width, height, caption) {
    box(FL_ENGRAVED_FRAME);
    align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_TOP);
    clear_visible_focus();
}

void GroupFrame::draw() {
    fl_font(labelfont(), labelsize());
    const int textHeight = fl_height();
    const int top = y() + textHeight / 2;
    // The height shrinks by as much as the top moves down, so the bottom edge stays put: with y
    // 10, height 100 and text height 14, the frame runs from 17 to 110.
    draw_box(box(), x(), top, w(), h() - (top - y()), color());
    const char* caption = label();
    if (caption == nullptr || *caption == '\0') return;
    const int textX = x() + fl_width("n") + 1;
    const int textWidth = int(fl_width(caption) + 0.5);
    fl_color(color());
    // Erases the frame line behind the caption, so it must come after the frame and before the
    // text.
    fl_rectf(textX - 2, y(), textWidth + 4, textHeight);
    fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
    fl_draw(caption, textX, y() + fl_height() - fl_descent());
}

RadioSet::RadioSet(int x, int y, int width, int height) : Fl_Group(x, y, width, height) {
    box(FL_NO_BOX);
    clear_visible_focus();
}

int RadioSet::handle(int event) {
    if (event == FL_KEYBOARD) {
        switch (Fl::event_key()) {
            case FL_Tab:
            case FL_Left:
            case FL_Right:
            case FL_Up:
            // Zero means unhandled; Fl_Group::handle would move the focus itself.
            case FL_Down: return 0;
            default: break;
        }
    }
    return Fl_Group::handle(event);
}
