/*
 * Builds one display list per character, then draws a string by using its bytes as list numbers,
 * so buildFontsForWidth must run before printText.
 */
#include "platform/bitmap_font.h"

#include <cstdio>
#include <cstring>

#include "platform/font_glyphs.h"
#include "platform/gl_headers.h"

unsigned bitmapFontBase = 0;

// The two minus signs cancel and the cast drops the fraction: a width of 1366 gives 80.04, so 80.
int fontPixelHeight(int screenWidth) { return -int(float(screenWidth) * -60.0f * 0.0009765625f); }

void buildFontsForWidth(int screenWidth) {
    bitmapFontBase = glGenLists(kFontCharCount);
    if (!compileFontGlyphs(bitmapFontBase, fontPixelHeight(screenWidth))) {
        std::fprintf(stderr, "halcyone: warning: no usable font found; the debug overlay shows no text\n");
        for (int i = 0; i < kFontCharCount; ++i) {
            glNewList(bitmapFontBase + unsigned(i), GL_COMPILE);
            glEndList();
        }
    }
}

void printText(float x, float y, const char* text) {
    glRasterPos2f(x, y);
    glPushAttrib(GL_LIST_BIT);
    // Shifts the base so that a character's code selects its list: 'A' (65) calls bitmapFontBase +
    // 33.
    glListBase(bitmapFontBase - kFontFirstChar);
    glCallLists(GLsizei(std::strlen(text)), GL_UNSIGNED_BYTE, text);
    glPopAttrib();
}
