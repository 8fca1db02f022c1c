#pragma once
// The debug overlay's glyphs as the browser build carries them: drawn at build time (the Linux
// build's make-font-glyphs, from the bold sans the desktop falls back to) into a generated source
// file, since the browser has neither FreeType nor font files. One set per pixel height.

// One glyph as glBitmap takes it: rows bottom-up, byte-aligned, most significant bit leftmost.
struct GlyphImage {
    int width;
    int rows;
    float xOrigin;  // glBitmap's xorig and yorig
    float yOrigin;
    float advance;    // how far the raster position moves, in pixels
    unsigned offset;  // where its rows start in the set's bits
};

struct GlyphSet {
    int pixelHeight;
    const GlyphImage* glyphs;  // kFontCharCount of them, from kFontFirstChar on
    const unsigned char* bits;
};

extern const GlyphSet kGlyphSets[];
extern const int kGlyphSetCount;
