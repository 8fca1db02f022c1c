#include "platform/font_glyphs.h"

#include "platform/gl_headers.h"

// GDI draws the glyphs: the typeface the demo was designed with, at its heaviest weight, rendered by
// the system into one bitmap display list per character.
bool compileFontGlyphs(unsigned listBase, int pixelHeight) {
    const HDC deviceContext = wglGetCurrentDC();
    if (deviceContext == nullptr) return false;
    // A negative height asks for the character's height rather than the cell's.
    const HFONT font =
        CreateFontA(-pixelHeight, 0, 0, 0, FW_HEAVY, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS,
                    CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Trebuchet MS");
    if (font == nullptr) return false;
    const HGDIOBJ previous = SelectObject(deviceContext, font);
    const BOOL compiled = wglUseFontBitmapsA(deviceContext, kFontFirstChar, kFontCharCount, listBase);
    SelectObject(deviceContext, previous);
    DeleteObject(font);
    return compiled != FALSE;
}
