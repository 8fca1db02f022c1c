/*
 * Merges display rectangles by widening four running edges in one pass, then converts them to
 * origin and size.
 */
#include "platform/virtual_screen.h"

#include <algorithm>

ScreenRect boundingRect(const std::vector<ScreenRect>& displays) {
    bool any = false;
    int left = 0, top = 0, right = 0, bottom = 0;
    for (const ScreenRect& d : displays) {
        if (d.width <= 0 || d.height <= 0) continue;
        // The first non-empty display replaces the zeros; otherwise a lone display at x 1920 would
        // give left 0.
        left = any ? std::min(left, d.x) : d.x;
        top = any ? std::min(top, d.y) : d.y;
        right = any ? std::max(right, d.x + d.width) : d.x + d.width;
        bottom = any ? std::max(bottom, d.y + d.height) : d.y + d.height;
        any = true;
    }
    return any ? ScreenRect{left, top, right - left, bottom - top} : ScreenRect{};
}
