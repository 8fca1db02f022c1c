#include "gfx/image_billboard.h"

#include "platform/gl_headers.h"

void drawImage(const Texture& texture, const Vec3& position, float scale, float alpha) {
    const float w = float(texture.width()) * scale;
    const float h = float(texture.height()) * scale;
    const float x = position.x, y = position.y, z = position.z;

    // Multiplies what lies behind by one minus the image: white text darkens, black leaves it alone.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture.id());
    glColor4f(1.0f, 1.0f, 1.0f, alpha);

    // The image's first row (t = 0) goes to the top edge, so top-first pixels stand upright.
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(x, y, z);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(x + w, y, z);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(x + w, y + h, z);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(x, y + h, z);
    glEnd();
}
