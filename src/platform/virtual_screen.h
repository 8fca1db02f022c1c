#pragma once
// The desktop across every display ("the virtual screen"), which a screen saver's window covers.
#include <vector>

struct ScreenRect {
    int x = 0;  // desktop coordinates: the first display's top-left corner is 0, 0
    int y = 0;
    int width = 0;
    int height = 0;
};

// The smallest rectangle holding every display's; empty ones are passed over. None: an empty one.
ScreenRect boundingRect(const std::vector<ScreenRect>& displays);
