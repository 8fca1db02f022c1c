#include "platform/picture_fit.h"

#include <cstdint>

PictureRect fitPicture(int width, int height, int aspectWidth, int aspectHeight) {
    PictureRect r;
    if (width <= 0 || height <= 0) return r;
    // Integer arithmetic: a drawable of exactly the picture's shape gets every pixel, never one less.
    if (std::int64_t(width) * aspectHeight > std::int64_t(height) * aspectWidth) {
        r.height = height;
        r.width = int((std::int64_t(height) * aspectWidth + aspectHeight / 2) / aspectHeight);
    } else {
        r.width = width;
        r.height = int((std::int64_t(width) * aspectHeight + aspectWidth / 2) / aspectWidth);
    }
    r.x = (width - r.width) / 2;
    r.y = (height - r.height) / 2;
    return r;
}
