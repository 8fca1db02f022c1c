#pragma once
// The debug overlay's bitmap font: characters 32..127 as 1-bit glyphs in 96 display lists.

extern unsigned bitmapFontBase;

// Glyph height in pixels for a screen width: 60 × width / 1024, truncated (60 at 1024, 75 at 1280).
int fontPixelHeight(int screenWidth);

// Builds the glyph lists at the height for a screen width. Needs a current GL context. A missing
// font is not fatal: the lists stay empty (the text draws nothing) and a warning goes to stderr.
void buildFontsForWidth(int screenWidth);

// Draws text from the raster position (x, y) in the current matrices and colour.
void printText(float x, float y, const char* text);
