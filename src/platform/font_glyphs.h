#pragma once
// The system's half of the bitmap font: finding the typeface and drawing its glyphs into display
// lists. The lists themselves, and the text drawn with them, are the same everywhere.

// The font covers characters kFontFirstChar .. kFontFirstChar + kFontCharCount - 1 (32..127).
constexpr int kFontFirstChar = 32;
constexpr int kFontCharCount = 96;

// Compiles one glyph list per character at pixelHeight pixels: list listBase + (c - kFontFirstChar)
// draws character c at the raster position and advances it by the character's width. The lists must
// have been generated; needs a current GL context. False when no usable font can be found or opened,
// and then the lists are left as they were.
bool compileFontGlyphs(unsigned listBase, int pixelHeight);
