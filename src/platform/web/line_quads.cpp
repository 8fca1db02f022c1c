// Lines as quads, for WebGL, which draws no line wider than a pixel and none smooth. A smooth line's
// pixels are those within half its width of the segment, with a one-pixel coverage ramp at its sides
// (so its alpha fades out where blending shows it), and it reaches half a pixel past each end (the
// desktop's smooth lines do; measured against them, neither less nor more comes closer); wide
// unsmoothed lines are solid. The quads are offset across the segment in eye space, by as much as a
// pixel is at each end's depth, and drawn with the line's own matrices, colours and current normal,
// so depth, fog and light stay the line's.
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

// One side-to-side step of the cross-section: its offset in pixels and the share of alpha it keeps.
struct Rib {
    float offset;
    float alpha;
};

// The quads' corners, drawn in one go once the line is complete (none at all when nothing shows).
using Corners = std::vector<LineVertex>;

void emitSegment(const Frame& frame, const LineVertex& a, const LineVertex& b, const std::vector<Rib>& ribs,
                 Corners& out) {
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
    const float extend = 0.5f;  // pixels past each end

    float outward[2][3];
    float perPixel[2][3];  // object-space step of one pixel across the line, at each end
    const SegmentEnd* ends[2] = {&e0, &e1};
    for (int i = 0; i < 2; ++i) {
        const float w = ends[i]->clip[3];
        const float sx = 2.0f * w / (frame.projection[0] * frame.viewport[0]);
        const float sy = 2.0f * w / (frame.projection[5] * frame.viewport[1]);
        const float eye[3] = {across[0] * sx, across[1] * sy, 0.0f};
        const float sign = i == 0 ? -extend : extend;
        const float out[3] = {along[0] * sx * sign, along[1] * sy * sign, 0.0f};
        for (int r = 0; r < 3; ++r) {
            perPixel[i][r] = frame.toObject[r * 3] * eye[0] + frame.toObject[r * 3 + 1] * eye[1] +
                             frame.toObject[r * 3 + 2] * eye[2];
            outward[i][r] = frame.toObject[r * 3] * out[0] + frame.toObject[r * 3 + 1] * out[1] +
                            frame.toObject[r * 3 + 2] * out[2];
        }
    }
    auto put = [&](int i, const Rib& rib) {
        const LineVertex& v = ends[i]->vertex;
        out.push_back({{v.position[0] + perPixel[i][0] * rib.offset + outward[i][0],
                        v.position[1] + perPixel[i][1] * rib.offset + outward[i][1],
                        v.position[2] + perPixel[i][2] * rib.offset + outward[i][2]},
                       {v.colour[0], v.colour[1], v.colour[2], v.colour[3] * rib.alpha}});
    };
    for (size_t k = 0; k + 1 < ribs.size(); ++k) {
        put(0, ribs[k]);
        put(1, ribs[k]);
        put(1, ribs[k + 1]);
        put(0, ribs[k + 1]);
    }
}

std::vector<Rib> crossSection(float width, bool smooth) {
    const float half = width * 0.5f;
    if (!smooth) return {{-half, 1.0f}, {half, 1.0f}};
    if (half <= 0.5f) return {{-(half + 0.5f), 0.0f}, {0.0f, 2.0f * half}, {half + 0.5f, 0.0f}};
    return {{-(half + 0.5f), 0.0f}, {-(half - 0.5f), 1.0f}, {half - 0.5f, 1.0f}, {half + 0.5f, 0.0f}};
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

    Corners corners;
    if (state.mode == GL_LINES) {
        for (size_t i = 0; i + 1 < v.size(); i += 2) emitSegment(frame, v[i], v[i + 1], ribs, corners);
    } else {
        for (size_t i = 0; i + 1 < v.size(); ++i) emitSegment(frame, v[i], v[i + 1], ribs, corners);
        if (state.mode == GL_LINE_LOOP && v.size() > 2) emitSegment(frame, v.back(), v.front(), ribs, corners);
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
