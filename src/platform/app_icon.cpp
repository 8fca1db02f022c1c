/*
 * Paints the icon by testing sample points against shapes laid out in a unit square, so the pixel
 * size changes only how finely they are sampled. The boxes are computed once per picture. Each
 * sample is first tested against the rounded background, then against the boxes, and the samples
 * of a pixel are averaged into its colour and alpha.
 */
#include "platform/app_icon.h"

#include <algorithm>
#include <cmath>

namespace {

struct IconBox {
    float x, y, half;  // centre and half the side, in units of the icon's side
    float r, g, b;
};

constexpr int kStrands = 8;
constexpr int kBoxesPerStrand = 6;
constexpr int kSubsamples = 4;  // per axis

std::vector<IconBox> iconBoxes() {
    std::vector<IconBox> boxes;
    for (int s = 0; s < kStrands; ++s)
        for (int k = 0; k < kBoxesPerStrand; ++k) {
            // Strands start an eighth of a turn apart, and each box outward turns 0.24 radians
            // further, which makes the curl: the last box of a strand sits 1.2 radians past its
            // first, at radius 0.41.
            const float angle = float(s) * 6.2831853f / kStrands + float(k) * 0.24f;
            const float radius = 0.1f + float(k) * 0.062f;
            const float t = float(k) / float(kBoxesPerStrand - 1);
            // Pale blue at the heart, white at the tips.
            boxes.push_back({0.5f + radius * std::cos(angle), 0.5f + radius * std::sin(angle),
                             0.05f - 0.005f * float(k), 0.55f + 0.45f * t, 0.8f + 0.2f * t, 1.0f});
        }
    return boxes;
}

// Inside the background: a square with rounded corners, a little inside the icon's edge.
bool inBackground(float x, float y) {
    const float margin = 0.04f, corner = 0.18f;
    // How far the point lies beyond the inner square from 0.22 to 0.78, whose corners are the
    // centres of the rounding arcs; zero between those bounds. At (0.05, 0.05) both distances are
    // 0.17, and 0.0578 exceeds 0.0324, so the point is outside although it is within the margin.
    const float dx = std::max({margin + corner - x, 0.0f, x - (1.0f - margin - corner)});
    const float dy = std::max({margin + corner - y, 0.0f, y - (1.0f - margin - corner)});
    if (x < margin || x > 1.0f - margin || y < margin || y > 1.0f - margin) return false;
    return dx * dx + dy * dy <= corner * corner;
}

}  // namespace

std::vector<unsigned char> drawAppIcon(int size) {
    const std::vector<IconBox> boxes = iconBoxes();
    std::vector<unsigned char> pixels(size_t(size) * size_t(size) * 4, 0);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSubsamples; ++sy)
                for (int sx = 0; sx < kSubsamples; ++sx) {
                    const float x = (float(px) + (float(sx) + 0.5f) / kSubsamples) / float(size);
                    const float y = (float(py) + (float(sy) + 0.5f) / kSubsamples) / float(size);
                    if (!inBackground(x, y)) continue;
                    // Night blue, lighter towards the top.
                    float cr = 0.03f, cg = 0.05f + 0.06f * (1.0f - y), cb = 0.12f + 0.12f * (1.0f - y);
                    // The loop runs on after a hit, so where boxes overlap the one later in the
                    // list gives the colour.
                    for (const IconBox& box : boxes)
                        if (std::fabs(x - box.x) <= box.half && std::fabs(y - box.y) <= box.half) {
                            cr = box.r;
                            cg = box.g;
                            cb = box.b;
                        }
                    r += cr;
                    g += cg;
                    b += cb;
                    a += 1.0f;
                }
            unsigned char* out = &pixels[(size_t(py) * size_t(size) + size_t(px)) * 4];
            // Dividing by the covered samples rather than all 16 keeps edge pixels from darkening:
            // with 4 covered, the colour is their plain average and alpha is 64. Uncovered pixels
            // keep their initial zeros.
            if (a > 0.0f) {
                // Colour averaged over the covered samples; alpha is the coverage.
                out[0] = (unsigned char)std::lround(255.0f * r / a);
                out[1] = (unsigned char)std::lround(255.0f * g / a);
                out[2] = (unsigned char)std::lround(255.0f * b / a);
                out[3] = (unsigned char)std::lround(255.0f * a / (kSubsamples * kSubsamples));
            }
        }
    return pixels;
}
