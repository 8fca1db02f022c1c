#pragma once
// Where a picture of fixed shape goes in a drawable of another shape: as large as it fits, centred,
// the rest left to bars.

struct PictureRect {
    int x = 0;  // from the left
    int y = 0;  // from the bottom, as GL counts
    int width = 0;
    int height = 0;
};

// The largest aspectWidth:aspectHeight rectangle inside width x height, centred (an odd pixel of
// spare room goes to the right or the top). An empty drawable gives an empty rectangle.
PictureRect fitPicture(int width, int height, int aspectWidth, int aspectHeight);
