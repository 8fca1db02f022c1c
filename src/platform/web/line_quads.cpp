// Lines as triangles, for WebGL, which draws no line wider than a pixel and none smooth. A smooth line
// is drawn as the desktop's driver draws one where there is no multisampling: a quad half a pixel
// longer than the segment at each end and half a pixel wider at each side, as two triangles whose
// alpha ramps over a pixel at the sides and at the ends (its coverage, from two small textures), so
// that blending shows the line's own edges, and which write depth over the whole quad; wide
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

// A corner of the quad, with the desktop driver's two line coordinates: u across the line (-h..h,
// h half the width plus half a pixel, or a pixel for lines a pixel wide or less), v along it (-l..l,
// l half the length plus half a pixel, or the length itself below a pixel).
struct Corner {
    float position[3];
    float colour[4];
    float u, v;
};

// What is drawn: triangles, each corner with its coordinates in the two coverage textures.
struct DrawnVertex {
    float position[3];
    float colour[4];
    float cover[2][2];
};
using Drawn = std::vector<DrawnVertex>;

DrawnVertex drawnAt(const Corner& c) {
    return {{c.position[0], c.position[1], c.position[2]}, {c.colour[0], c.colour[1], c.colour[2], c.colour[3]}, {}};
}

// The solid quad of a wide unsmoothed line, as two triangles.
void putSolidLine(const Corner (&q)[4], Drawn& out) {
    for (const int i : {0, 1, 3, 0, 3, 2}) out.push_back(drawnAt(q[i]));
}

// The coverage texture is 2x2 texels, the last one opaque and the others clear, filtered: at
// (0.25 + 0.5 x, 0.25 + 0.5 y) it gives clamp(x) clamp(y), each clamped to [0, 1].
float rampAt(float distance) { return 0.25f + 0.5f * distance; }

// The desktop's smooth line, as its driver draws one without multisampling: a quad half a pixel
// longer than the segment at each end and a pixel wider than the line, drawn as two triangles over
// which u and v (and the colour) are interpolated with perspective, each pixel's alpha being the
// colour's times clamp(h - |u|) clamp(l - |v|). Two textures give that product without cutting
// the triangles (cuts would move the quad's edges, which decide where it writes depth): one the
// ramps from the quad's first side and start, clamp(h + u) clamp(l + v), the other those from its
// second side and end, clamp(h - u) clamp(l - v); where a ramp of one is below 1 the other's is 1.
// Below a pixel long the ramps along the line are taken over l, not a pixel, and the colour's alpha
// bears the factor l they lose.
void putSmoothLine(const Corner (&q)[4], float h, float l, Drawn& out) {
    const float along = l < 1.0f ? l : 1.0f;
    auto put = [&](const Corner& c) {
        DrawnVertex d = drawnAt(c);
        d.colour[3] *= along;
        d.cover[0][0] = rampAt(h + c.u);
        d.cover[0][1] = rampAt((l + c.v) / along);
        d.cover[1][0] = rampAt(h - c.u);
        d.cover[1][1] = rampAt((l - c.v) / along);
        out.push_back(d);
    };
    // The driver's triangles, in its order.
    for (const int i : {2, 1, 0, 3, 1, 2}) put(q[i]);
}

// How the line is drawn, from the GL state at its end.
struct LineStyle {
    float width;
    bool smooth;
    // Flat shading, which the WebGL beneath gl4es does not have: each segment takes the colour of
    // its last vertex (the desktop colours the closing segment of a loop with the loop's first).
    bool flat;
};

void emitSegment(const Frame& frame, const LineVertex& a, const LineVertex& b, const LineStyle& style, Drawn& out) {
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

    // A smooth line's quad reaches half a pixel past each end (an unsmoothed one's does too, so
    // that joined segments leave no notch); its half width is half the line's plus half a pixel
    // (a pixel for lines a pixel wide or less), an unsmoothed one's half the line's.
    const float width = style.width;
    const float h = style.smooth ? (width <= 1.0f ? 1.0f : 0.5f * width + 0.5f) : 0.5f * width;
    const float l = length < 1.0f ? length : 0.5f * length + 0.5f;

    // The corners are moved from the ends in eye space across the view only, by as much as a pixel
    // is at that end's depth, so every corner keeps the depth (and the w) of its end, as the
    // driver's do. In the driver's order: start then end, each first on the side the normal
    // (-dy, dx) points to.
    Corner q[4];
    const SegmentEnd* ends[2] = {&e0, &e1};
    for (int i = 0; i < 2; ++i) {
        const float w = ends[i]->clip[3];
        const float sx = 2.0f * w / (frame.projection[0] * frame.viewport[0]);
        const float sy = 2.0f * w / (frame.projection[5] * frame.viewport[1]);
        const float forward = i == 0 ? -0.5f : 0.5f;
        for (int side = 0; side < 2; ++side) {
            const float outward = side == 0 ? h : -h;
            const float eye[3] = {(along[0] * forward + across[0] * outward) * sx,
                                  (along[1] * forward + across[1] * outward) * sy, 0.0f};
            Corner& c = q[2 * i + side];
            for (int r = 0; r < 3; ++r)
                c.position[r] = ends[i]->vertex.position[r] + frame.toObject[r * 3] * eye[0] +
                                frame.toObject[r * 3 + 1] * eye[1] + frame.toObject[r * 3 + 2] * eye[2];
            const float* colour = style.flat ? b.colour : ends[i]->vertex.colour;
            for (int k = 0; k < 4; ++k) c.colour[k] = colour[k];
            c.u = side == 0 ? -h : h;
            c.v = i == 0 ? -l : l;
        }
    }
    if (style.smooth)
        putSmoothLine(q, h, l, out);
    else
        putSolidLine(q, out);
}

// The coverage textures go on texture units 1 and 2, which the program never uses: the line's own
// texturing, if any, stays on unit 0, and they modulate whatever comes from it.
constexpr GLenum kCoverageUnits[2] = {GL_TEXTURE1, GL_TEXTURE2};

GLuint coverageTexture() {
    static GLuint texture = 0;
    if (texture != 0) return texture;
    const unsigned char texels[2][2][4] = {{{255, 255, 255, 0}, {255, 255, 255, 0}},
                                           {{255, 255, 255, 0}, {255, 255, 255, 255}}};
    gl4es_glGenTextures(1, &texture);
    gl4es_glBindTexture(GL_TEXTURE_2D, texture);
    gl4es_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl4es_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl4es_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl4es_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl4es_glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    return texture;
}

// A coverage unit as the line needs it while it is drawn, and as it was afterwards. The program
// selects no other unit than the first, and gl4es cannot tell which is selected (it asks WebGL,
// whose selection it changes as it pleases): unit 0 is selected again afterwards.
struct CoverageUnit {
    GLenum unit = GL_TEXTURE1;
    GLint bound = 0, mode = GL_MODULATE;
    GLboolean enabled = GL_FALSE;

    void take(GLenum which) {
        unit = which;
        gl4es_glActiveTexture(unit);
        gl4es_glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        gl4es_glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
        enabled = gl4es_glIsEnabled(GL_TEXTURE_2D);
        gl4es_glBindTexture(GL_TEXTURE_2D, coverageTexture());
        gl4es_glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        gl4es_glEnable(GL_TEXTURE_2D);
        gl4es_glActiveTexture(GL_TEXTURE0);
    }

    void giveBack() const {
        gl4es_glActiveTexture(unit);
        if (!enabled) gl4es_glDisable(GL_TEXTURE_2D);
        gl4es_glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode);
        gl4es_glBindTexture(GL_TEXTURE_2D, GLuint(bound));
        gl4es_glActiveTexture(GL_TEXTURE0);
    }
};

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
    GLint shading = GL_SMOOTH;
    gl4es_glGetIntegerv(GL_SHADE_MODEL, &shading);
    const LineStyle style{state.width, gl4es_glIsEnabled(GL_LINE_SMOOTH) == GL_TRUE, shading == GL_FLAT};

    Drawn drawn;
    if (state.mode == GL_LINES) {
        for (size_t i = 0; i + 1 < v.size(); i += 2) emitSegment(frame, v[i], v[i + 1], style, drawn);
    } else {
        for (size_t i = 0; i + 1 < v.size(); ++i) emitSegment(frame, v[i], v[i + 1], style, drawn);
        if (state.mode == GL_LINE_LOOP && v.size() > 2) emitSegment(frame, v.back(), v.front(), style, drawn);
    }
    if (drawn.empty()) return;
    const bool smooth = style.smooth;
    CoverageUnit units[2];
    if (smooth)
        for (int k = 0; k < 2; ++k) units[k].take(kCoverageUnits[k]);
    // In batches, each drawn before the next (gl4es would join them): the browser's GL copies each
    // draw's vertices into a scratch buffer of bounded size.
    const size_t batch = 3 * 2730;
    for (size_t first = 0; first < drawn.size(); first += batch) {
        gl4es_glBegin(GL_TRIANGLES);
        for (size_t i = first; i < drawn.size() && i < first + batch; ++i) {
            const DrawnVertex& d = drawn[i];
            gl4es_glColor4f(d.colour[0], d.colour[1], d.colour[2], d.colour[3]);
            if (smooth)
                for (int k = 0; k < 2; ++k) gl4es_glMultiTexCoord2f(kCoverageUnits[k], d.cover[k][0], d.cover[k][1]);
            gl4es_glVertex3fv(d.position);
        }
        gl4es_glEnd();
        gl4es_glFlush();
    }
    if (smooth)
        for (int k = 1; k >= 0; --k) units[k].giveBack();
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
