/*
 * Draws the loading bar in immediate mode between a push and a pop of both matrix stacks: clear,
 * outline, then a fill whose length follows progress.
 */
#include "platform/loading_screen.h"

#include "platform/gl_headers.h"

void renderLoadingFrame(float progress, const float clearColour[4]) {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // An 800 x 600 canvas, y growing downward, stretched over the viewport.
    glOrtho(0, 800, 600, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Above 1 before progress 0.9, hence the clamp below. At 0.95 it is about 1 - 0.05 * 10 = 0.5,
    // and at 1 it is practically 0.
    float fade = 1.0f - (progress - 0.9f) * 9.999998f;
    if (fade > 1.0f) fade = 1.0f;

    const float outline = 0.6f * fade;
    glColor3f(outline, outline, outline);
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_LINE_STRIP);
    glVertex3f(295, 293, 0);
    glVertex3f(505, 293, 0);
    glVertex3f(505, 307, 0);
    glVertex3f(295, 307, 0);
    glVertex3f(295, 293, 0);
    glEnd();
    glEnable(GL_TEXTURE_2D);

    const float fill = 0.3f * fade;
    // The fill grows from x = 300 to 500, five units inside the outline at either end; progress
    // 0.25 ends it at 350.
    const float right = 300.0f + 200.0f * progress;
    glColor3f(fill, fill, fill);
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    glVertex3f(300, 298, 0);
    glVertex3f(right, 298, 0);
    glVertex3f(right, 302, 0);
    glVertex3f(300, 302, 0);
    glEnd();
    glEnable(GL_TEXTURE_2D);

    glColor3f(1, 1, 1);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
