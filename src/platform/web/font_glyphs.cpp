#include "platform/font_glyphs.h"

#include <cstdlib>

#include "platform/gl_headers.h"
#include "platform/web/glyph_set.h"

// The glyphs were drawn at build time (glyph_set.h); the set nearest the height asked for is used.
bool compileFontGlyphs(unsigned listBase, int pixelHeight) {
    if (kGlyphSetCount == 0) return false;
    const GlyphSet* set = &kGlyphSets[0];
    for (int i = 1; i < kGlyphSetCount; ++i)
        if (std::abs(kGlyphSets[i].pixelHeight - pixelHeight) < std::abs(set->pixelHeight - pixelHeight))
            set = &kGlyphSets[i];
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A blank glyph (the space) still gets a bitmap: one byte, never read at width 0.
    static const GLubyte kBlank[1] = {0};
    for (int i = 0; i < kFontCharCount; ++i) {
        const GlyphImage& g = set->glyphs[i];
        glNewList(listBase + unsigned(i), GL_COMPILE);
        glBitmap(g.width, g.rows, g.xOrigin, g.yOrigin, g.advance, 0.0f,
                 g.rows > 0 ? set->bits + g.offset : kBlank);
        glEndList();
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return true;
}
