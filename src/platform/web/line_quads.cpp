// Lines as quads, for WebGL, which draws no line wider than a pixel and none smooth. A smooth line is
// drawn as the desktop's driver draws one where there is no multisampling: a quad half a pixel longer
// than the segment at each end and half a pixel wider at each side, whose alpha ramps over a pixel at
// the sides and at the ends (its coverage), so that blending shows the line's own edges; wide
// unsmoothed lines are solid. The quads are offset across the segment in eye space, by as much as a
// pixel is at each end's depth, and drawn with the line's own matrices, colours and current normal,
// so depth, fog and light stay the line's.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gl_headers.h"

namespace {

struct LineVertex {
    float position[3];
    float colour[4];
};

struct LineState {
    bool collecting = false;
    GLenum mode = GL_LINES;
    float width = 1.0f;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<LineVertex> vertices;
};

LineState& lineState() {
    static LineState state;
    return state;
}

bool isLineMode(GLenum mode) { return mode == GL_LINES || mode == GL_LINE_LOOP || mode == GL_LINE_STRIP; }

// Column-major, as GL keeps them.
void transform(const float m[16], const float p[4], float out[4]) {
    for (int r = 0; r < 4; ++r) out[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r] * p[3];
}

// The inverse of the modelview's upper 3x3: eye-space directions back into object space.
bool invert3x3(const float m[16], float inv[9]) {
    const float a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6], i = m[10];
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    if (std::fabs(det) < 1e-20f) return false;
    const float s = 1.0f / det;
    const float r[9] = {(e * i - f * h), -(b * i - c * h), (b * f - c * e),  //
                        -(d * i - f * g), (a * i - c * g), -(a * f - c * d),  //
                        (d * h - e * g), -(a * h - b * g), (a * e - b * d)};
    for (int k = 0; k < 9; ++k) inv[k] = r[k] * s;  // row-major
    return true;
}

struct Frame {
    float modelview[16];
    float projection[16];
    float toObject[9];
    float viewport[2];
};

struct SegmentEnd {
    LineVertex vertex;
    float clip[4];
};

SegmentEnd endAt(const Frame& frame, const LineVertex& v) {
    SegmentEnd end{v, {}};
    const float p[4] = {v.position[0], v.position[1], v.position[2], 1.0f};
    float eye[4];
    transform(frame.modelview, p, eye);
    transform(frame.projection, eye, end.clip);
    return end;
}

SegmentEnd between(const Frame& frame, const LineVertex& a, const LineVertex& b, float t) {
    LineVertex v;
    for (int k = 0; k < 3; ++k) v.position[k] = a.position[k] + (b.position[k] - a.position[k]) * t;
    for (int k = 0; k < 4; ++k) v.colour[k] = a.colour[k] + (b.colour[k] - a.colour[k]) * t;
    return endAt(frame, v);
}

// One step of the quads' grid, across the line or along it: where it lies, in pixels, and the share
// of alpha it keeps there.
struct Rib {
    float offset;
    float alpha;
};

// The quads' corners, drawn in one go once the line is complete (none at all when nothing shows).
using Corners = std::vector<LineVertex>;

// Along a segment `length` pixels long, whose quad reaches half a pixel past each end: the steps as
// fractions of that quad, from the first end's side. A smooth line's alpha follows the coordinate z
// that runs from -h at one end of the quad to h at the other: min(clamp(h - |z|, 0, 1), 2h - 1),
// with h half the length plus half a pixel (the length itself below a pixel, so that a line of no
// length shows nothing). So an end fades from a half pixel inside it to a half pixel past it, and a
// short line is fainter. The steps are where that alpha bends; between them, the quads'
// interpolation (across the quad, as z's would be) draws it exactly.
std::vector<Rib> stationsAlong(float length, bool smooth, bool fadeEnds) {
    if (!smooth || !fadeEnds) return {{0.0f, 1.0f}, {1.0f, 1.0f}};
    const float h = length >= 1.0f ? 0.5f * length + 0.5f : length;
    // Two pixels or longer, the alpha is flat between the ends' ramps: no step in the middle.
    if (length >= 2.0f) {
        const float ramp = 1.0f / (2.0f * h);
        return {{0.0f, 0.0f}, {ramp, 1.0f}, {1.0f - ramp, 1.0f}, {1.0f, 0.0f}};
    }
    auto alphaAt = [&](float z) {
        const float side = std::fmin(std::fmax(h - std::fabs(z), 0.0f), 1.0f);
        return std::fmax(0.0f, std::fmin(side, 2.0f * h - 1.0f));
    };
    std::vector<float> zs = {-h, h, 0.0f, h - 1.0f, 1.0f - h, -(h - 1.0f), -(1.0f - h)};
    std::vector<float> kept;
    for (const float z : zs)
        if (z >= -h && z <= h) kept.push_back(z);
    std::sort(kept.begin(), kept.end());
    std::vector<Rib> stations;
    for (const float z : kept) {
        if (!stations.empty() && z - stations.back().offset < 1e-6f) continue;
        stations.push_back({z, alphaAt(z)});
    }
    for (Rib& station : stations) station.offset = (station.offset + h) / (2.0f * h);
    return stations;
}

// Flat shading, which the WebGL beneath gl4es does not have: each segment takes the colour of its
// last vertex (the desktop colours the closing segment of a loop with the loop's first).
void emitSegment(const Frame& frame, const LineVertex& a, const LineVertex& b, const std::vector<Rib>& ribs,
                 bool smooth, bool fadeEnds, bool flat, Corners& out) {
    SegmentEnd e0 = endAt(frame, a);
    SegmentEnd e1 = endAt(frame, b);
    // Clipped at the near plane first, where GL would clip the line, so every end has a screen place.
    const float n0 = e0.clip[2] + e0.clip[3], n1 = e1.clip[2] + e1.clip[3];
    if (n0 < 0 && n1 < 0) return;
    if (n0 < 0) e0 = between(frame, a, b, n0 / (n0 - n1));
    if (n1 < 0) e1 = between(frame, a, b, n0 / (n0 - n1));
    if (e0.clip[3] <= 0 || e1.clip[3] <= 0) return;
    const float dx = (e1.clip[0] / e1.clip[3] - e0.clip[0] / e0.clip[3]) * frame.viewport[0] * 0.5f;
    const float dy = (e1.clip[1] / e1.clip[3] - e0.clip[1] / e0.clip[3]) * frame.viewport[1] * 0.5f;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length < 1e-6f) return;
    const float across[2] = {-dy / length, dx / length};
    const float along[2] = {dx / length, dy / length};

    // Object-space steps of one pixel across the line at each end, and the quad's ends, half a pixel
    // past the segment's. They move in eye space across the view only, so every corner keeps the
    // depth (and the w) of its end, and what is interpolated along the quad is as the desktop's.
    float acrossStep[2][3];
    float quadEnd[2][3];
    const SegmentEnd* ends[2] = {&e0, &e1};
    for (int i = 0; i < 2; ++i) {
        const float w = ends[i]->clip[3];
        const float sx = 2.0f * w / (frame.projection[0] * frame.viewport[0]);
        const float sy = 2.0f * w / (frame.projection[5] * frame.viewport[1]);
        const float side[3] = {across[0] * sx, across[1] * sy, 0.0f};
        const float half = i == 0 ? -0.5f : 0.5f;
        const float forward[3] = {along[0] * sx * half, along[1] * sy * half, 0.0f};
        for (int r = 0; r < 3; ++r) {
            acrossStep[i][r] = frame.toObject[r * 3] * side[0] + frame.toObject[r * 3 + 1] * side[1] +
                               frame.toObject[r * 3 + 2] * side[2];
            quadEnd[i][r] = ends[i]->vertex.position[r] + frame.toObject[r * 3] * forward[0] +
                            frame.toObject[r * 3 + 1] * forward[1] + frame.toObject[r * 3 + 2] * forward[2];
        }
    }
    struct Point {
        float position[3];
        float colour[4];
        float side[3];
    };
    std::vector<Point> centre;
    for (const Rib& station : stationsAlong(length, smooth, fadeEnds)) {
        const float t = station.offset;
        Point p;
        for (int r = 0; r < 3; ++r) {
            p.position[r] = quadEnd[0][r] + (quadEnd[1][r] - quadEnd[0][r]) * t;
            p.side[r] = acrossStep[0][r] + (acrossStep[1][r] - acrossStep[0][r]) * t;
        }
        for (int k = 0; k < 4; ++k)
            p.colour[k] = flat ? b.colour[k] : e0.vertex.colour[k] + (e1.vertex.colour[k] - e0.vertex.colour[k]) * t;
        p.colour[3] *= station.alpha;
        centre.push_back(p);
    }
    auto put = [&](const Point& p, const Rib& rib) {
        out.push_back({{p.position[0] + p.side[0] * rib.offset, p.position[1] + p.side[1] * rib.offset,
                        p.position[2] + p.side[2] * rib.offset},
                       {p.colour[0], p.colour[1], p.colour[2], p.colour[3] * rib.alpha}});
    };
    // Every cell, even one that shows nothing: the line's depth is written over the whole quad.
    for (size_t j = 0; j + 1 < centre.size(); ++j) {
        for (size_t k = 0; k + 1 < ribs.size(); ++k) {
            put(centre[j], ribs[k]);
            put(centre[j + 1], ribs[k]);
            put(centre[j + 1], ribs[k + 1]);
            put(centre[j], ribs[k + 1]);
        }
    }
}

// Across the line. A smooth line keeps all its alpha within half its width less half a pixel of the
// segment and fades to none at half its width plus half a pixel (a line of a pixel or less is taken
// as two pixels wide, fading from its centre); a wide unsmoothed line is solid across its width.
std::vector<Rib> crossSection(float width, bool smooth) {
    if (!smooth) return {{-width * 0.5f, 1.0f}, {width * 0.5f, 1.0f}};
    const float half = width <= 1.0f ? 1.0f : 0.5f * width + 0.5f;
    if (half <= 1.0f) return {{-half, 0.0f}, {0.0f, 1.0f}, {half, 0.0f}};
    return {{-half, 0.0f}, {-(half - 1.0f), 1.0f}, {half - 1.0f, 1.0f}, {half, 0.0f}};
}

void drawCollected(const LineState& state) {
    const std::vector<LineVertex>& v = state.vertices;
    Frame frame;
    gl4es_glGetFloatv(GL_MODELVIEW_MATRIX, frame.modelview);
    gl4es_glGetFloatv(GL_PROJECTION_MATRIX, frame.projection);
    GLint viewport[4];
    gl4es_glGetIntegerv(GL_VIEWPORT, viewport);
    frame.viewport[0] = float(viewport[2]);
    frame.viewport[1] = float(viewport[3]);
    if (!invert3x3(frame.modelview, frame.toObject) || frame.projection[0] == 0 || frame.projection[5] == 0) return;
    const bool smooth = gl4es_glIsEnabled(GL_LINE_SMOOTH) == GL_TRUE;
    const std::vector<Rib> ribs = crossSection(state.width, smooth);
    // Lines a pixel wide (the outlined boxes, by the thousand) keep hard ends: their fade would cost
    // three times the quads, which a page already short of frames cannot spare.
    const bool fadeEnds = smooth && state.width > 1.0f;
    GLint shading = GL_SMOOTH;
    gl4es_glGetIntegerv(GL_SHADE_MODEL, &shading);
    const bool flat = shading == GL_FLAT;

    Corners corners;
    if (state.mode == GL_LINES) {
        for (size_t i = 0; i + 1 < v.size(); i += 2)
            emitSegment(frame, v[i], v[i + 1], ribs, smooth, fadeEnds, flat, corners);
    } else {
        for (size_t i = 0; i + 1 < v.size(); ++i)
            emitSegment(frame, v[i], v[i + 1], ribs, smooth, fadeEnds, flat, corners);
        if (state.mode == GL_LINE_LOOP && v.size() > 2)
            emitSegment(frame, v.back(), v.front(), ribs, smooth, fadeEnds, flat, corners);
    }
    // In batches, each drawn before the next (gl4es would join them): the browser's GL copies each
    // draw's vertices into a scratch buffer of bounded size.
    const size_t batch = 4 * 2048;
    for (size_t first = 0; first < corners.size(); first += batch) {
        gl4es_glBegin(GL_QUADS);
        for (size_t i = first; i < corners.size() && i < first + batch; ++i) {
            gl4es_glColor4f(corners[i].colour[0], corners[i].colour[1], corners[i].colour[2], corners[i].colour[3]);
            gl4es_glVertex3fv(corners[i].position);
        }
        gl4es_glEnd();
        gl4es_glFlush();
    }
}

}  // namespace

void webLineBegin(GLenum mode) {
    LineState& state = lineState();
    if (!isLineMode(mode) || (state.width <= 1.0f && gl4es_glIsEnabled(GL_LINE_SMOOTH) != GL_TRUE)) {
        gl4es_glBegin(mode);
        return;
    }
    state.collecting = true;
    state.mode = mode;
    state.vertices.clear();
    gl4es_glGetFloatv(GL_CURRENT_COLOR, state.colour);
}

void webLineEnd() {
    LineState& state = lineState();
    if (!state.collecting) {
        gl4es_glEnd();
        return;
    }
    state.collecting = false;
    drawCollected(state);
    // What the line leaves behind: its last colour.
    gl4es_glColor4f(state.colour[0], state.colour[1], state.colour[2], state.colour[3]);
}

void webLineVertex3f(GLfloat x, GLfloat y, GLfloat z) {
    LineState& state = lineState();
    if (!state.collecting) {
        gl4es_glVertex3f(x, y, z);
        return;
    }
    state.vertices.push_back({{x, y, z}, {state.colour[0], state.colour[1], state.colour[2], state.colour[3]}});
}

void webLineVertex3fv(const GLfloat* v) { webLineVertex3f(v[0], v[1], v[2]); }

void webLineColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
    LineState& state = lineState();
    if (!state.collecting) {
        gl4es_glColor4f(r, g, b, a);
        return;
    }
    const float c[4] = {r, g, b, a};
    for (int k = 0; k < 4; ++k) state.colour[k] = c[k];
}

void webLineColor3f(GLfloat r, GLfloat g, GLfloat b) { webLineColor4f(r, g, b, 1.0f); }

void webLineWidth(GLfloat width) {
    lineState().width = width;
    gl4es_glLineWidth(width);
}
