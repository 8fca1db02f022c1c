/*
 * Runs a drawing callback with OpenGL in feedback mode and parses the float stream it leaves into
 * primitives. The stream is a token followed by data whose length depends on that token, so the
 * parser must consume exactly the right number of values each time. The polygon flag set here is
 * what countPolygons adds up.
 */
#include "support/gl_feedback.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

std::vector<FeedbackPrimitive> captureFeedback(const std::function<void()>& draw) {
    // A vertex takes 7 floats and a triangle 2 + 3 * 7 = 23, so 65536 floats hold about 2849
    // triangles.
    std::vector<GLfloat> buffer(1 << 16);
    // GL requires the buffer to be set before feedback mode is entered.
    glFeedbackBuffer(GLsizei(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    // Leaving feedback mode returns the number of floats written, or a negative value on overflow;
    // the loop below then does not run and the result is empty.
    const GLint used = glRenderMode(GL_RENDER);
    std::vector<FeedbackPrimitive> out;
    EXPECT_GE(used, 0) << "feedback buffer overflowed";
    auto readVertex = [&](GLint& i) {
        FeedbackVertex v{};
        v.x = buffer[i++];
        v.y = buffer[i++];
        v.z = buffer[i++];
        v.r = buffer[i++];
        v.g = buffer[i++];
        v.b = buffer[i++];
        v.a = buffer[i++];
        return v;
    };
    for (GLint i = 0; i < used;) {
        const GLenum token = GLenum(buffer[i++]);
        FeedbackPrimitive p;
        if (token == GL_POLYGON_TOKEN) {
            p.polygon = true;
            const int n = int(buffer[i++]);
            for (int k = 0; k < n; ++k) p.vertices.push_back(readVertex(i));
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            p.vertices.push_back(readVertex(i));
            p.vertices.push_back(readVertex(i));
        } else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
                   token == GL_COPY_PIXEL_TOKEN) {
            // These carry one vertex and leave polygon false, so the vertex count tells them from
            // a line.
            p.vertices.push_back(readVertex(i));
        } else if (token == GL_PASS_THROUGH_TOKEN) {
            ++i;
            continue;
        } else {
            // The length of an unknown token's data is unknown too, so parsing cannot resume after
            // it.
            ADD_FAILURE() << "unknown feedback token " << token;
            break;
        }
        out.push_back(p);
    }
    return out;
}

int countPolygons(const std::vector<FeedbackPrimitive>& primitives) {
    int n = 0;
    for (const auto& p : primitives) n += p.polygon ? 1 : 0;
    return n;
}
