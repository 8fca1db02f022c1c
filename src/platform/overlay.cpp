/*
 * Wraps 2-D drawing in a push and a pop of both matrix stacks, and draws the fade quad that way.
 * Each beginOrtho2D needs its endOrtho2D, or the stacks fill up.
 */
#include "platform/overlay.h"

#include "platform/gl_headers.h"

void beginOrtho2D(float width, float height) {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, width, 0, height, -50, 500);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void endOrtho2D() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void drawFadeQuad(const Vec3& colour, float alpha) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_TEXTURE_2D);
    // On a 1 x 1 canvas the corners 0 and 1 are the viewport's edges, whatever its pixel size.
    beginOrtho2D(1, 1);
    glLoadIdentity();
    glBegin(GL_QUADS);
    glColor4f(colour.x, colour.y, colour.z, alpha);
    glVertex2f(0, 0);
    glVertex2f(1, 0);
    glVertex2f(1, 1);
    glVertex2f(0, 1);
    glEnd();
    endOrtho2D();
    glLoadIdentity();
    glDepthMask(GL_TRUE);
}
