#pragma once
// Two small FLTK widgets the setup dialog needs to look and behave like its Windows template.
#include <FL/Fl_Group.H>
#include <FL/Fl_Widget.H>

// A Windows group box: an etched frame whose top line runs through the middle of the caption, the
// caption breaking the line near its left end. Draws only its frame; it is not a container.
class GroupFrame : public Fl_Widget {
public:
    GroupFrame(int x, int y, int width, int height, const char* caption);

protected:
    void draw() override;
};

// Holds one set of radio buttons so that FLTK keeps them mutually exclusive; keyboard navigation
// is left to the window, which moves focus by the dialog's own tab and group order.
class RadioSet : public Fl_Group {
public:
    RadioSet(int x, int y, int width, int height);
    int handle(int event) override;
};
