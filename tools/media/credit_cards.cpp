/*
 * Draws short centred lines of text into a greyscale buffer with FreeType and expands it to RGB at
 * the end. renderCard works in two passes: the first finds a pixel size for each line with
 * measure, the second places the lines with drawLine, once the total height is known. Both passes
 * walk the text through forEachGlyph, so the measured and drawn pen positions follow the same
 * rules. The FreeType face carries the current size as state, so it has to be set before each
 * measurement and each drawing. Without a given font path, fontconfig supplies the file.
 */
#include "media/credit_cards.h"

#include <algorithm>
#include <memory>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "shell/media_paths.h"  // Required for: the pictures' file names

namespace {

struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Library = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryDeleter>;
using Face = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceDeleter>;

bool fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

struct TextBox {
    long width = 0;    // pixels, from the pen start to the end of the last glyph's ink
    long ascent = 0;   // pixels above the baseline
    long descent = 0;  // pixels below it
};

// Walks the glyphs of a line with kerning, loading each with loadFlags, and calls visit(slot, pen)
// with the pen position before the glyph's advance.
template <typename Visit>
void forEachGlyph(FT_Face face, const std::string& text, FT_Int32 loadFlags, long startPen, Visit visit) {
    // FreeType gives kerning and advances in 1/64 pixel, hence the shifts by 6: an advance of 640
    // moves the pen 10 pixels. Each byte is looked up as one character code, so text beyond ASCII
    // in UTF-8 would come out as several glyphs.
    long pen = startPen;
    FT_UInt previous = 0;
    for (unsigned char c : text) {
        FT_UInt glyph = FT_Get_Char_Index(face, c);
        // Glyph 0 means the font lacks the character; such a glyph takes no part in kerning, and
        // neither does the first of a line.
        if (previous && glyph && FT_HAS_KERNING(face)) {
            FT_Vector kern;
            FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &kern);
            pen += kern.x >> 6;
        }
        // A glyph that cannot be loaded is left out: no visit, no advance, and the next one kerns
        // against the last glyph that did load.
        if (FT_Load_Glyph(face, glyph, loadFlags) != 0) continue;
        visit(face->glyph, pen);
        pen += face->glyph->advance.x >> 6;
        previous = glyph;
    }
}

// Ink extent of a line at the face's current size, with kerning.
TextBox measure(FT_Face face, const std::string& text) {
    TextBox box;
    forEachGlyph(face, text, FT_LOAD_DEFAULT, 0, [&](FT_GlyphSlot slot, long pen) {
        const FT_Glyph_Metrics& m = slot->metrics;
        // The right edge of the ink, not the advance, so space after the last letter does not push
        // the line off centre. With the pen at 20, a bearing of 64 and a width of 512 the edge is
        // at 20 + (576 >> 6) = 29.
        box.width = std::max(box.width, pen + ((m.horiBearingX + m.width) >> 6));
        box.ascent = std::max(box.ascent, m.horiBearingY >> 6);
        box.descent = std::max(box.descent, (m.height - m.horiBearingY) >> 6);
    });
    return box;
}

void drawLine(FT_Face face, const std::string& text, long x, long baseline, int width, int height,
              std::vector<unsigned char>& grey) {
    forEachGlyph(face, text, FT_LOAD_RENDER, x, [&](FT_GlyphSlot slot, long pen) {
        const FT_Bitmap& bitmap = slot->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            // bitmap_top counts upwards from the baseline while y grows downwards: with the
            // baseline at 100 and bitmap_top 30, row 0 lands on y = 70. Pixels outside the card
            // are dropped, here and for the columns below.
            long y = baseline - slot->bitmap_top + static_cast<long>(row);
            if (y < 0 || y >= height) continue;
            for (unsigned column = 0; column < bitmap.width; ++column) {
                long px = pen + slot->bitmap_left + static_cast<long>(column);
                if (px < 0 || px >= width) continue;
                // Rows are pitch bytes apart, which can be more than the bitmap's width.
                unsigned char value = bitmap.buffer[static_cast<long>(row) * bitmap.pitch + column];
                unsigned char& target = grey[static_cast<std::size_t>(y * width + px)];
                // The brighter value wins, so the empty corner of one glyph's bitmap does not
                // erase a neighbour it overlaps.
                target = std::max(target, value);
            }
        }
    });
}

}  // namespace

// The shares of a card's lines must leave room for the gaps between them. The tightest is the
// logo: 3 * 0.3 * 256 is about 230 pixels, plus two gaps of 256 / 24 = 10, which makes 250 of 256.
std::vector<CardSpec> sampleCards() {
    return {
        {kTitlePictures[0], 512, 256, {{"HALCYONE", 0.42}, {"a real-time demo", 0.14}}, false},
        {kTitlePictures[1], 512, 128, {{"HALCYONE", 0.62}}, false},
        {kTitlePictures[2], 256, 256, {{"HALCYONE", 0.2}, {"in real time", 0.1}}, true},
        {kLogoPicture, 256, 256, {{"HAL", 0.3}, {"CY", 0.3}, {"ONE", 0.3}}, false},
        {kCodePicture, 256, 128, {{"code", 0.6}}, false},
        {kMusicPicture, 256, 128, {{"music", 0.6}}, false},
        {kPartyPicture, 384, 128, {{"party", 0.6}}, false},
    };
}

std::string findCardFont() {
    // Our own configuration object: the global one would stay allocated until exit.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return "";
    std::string path;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:bold"));
    if (pattern) {
        // FcFontMatch expects a pattern that has been through both substitutions, the
        // configuration's rules first and then the defaults.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        FcChar8* file = nullptr;
        // The string belongs to the match, so it is copied into path before the match is
        // destroyed.
        if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            path = reinterpret_cast<const char*>(file);
        if (match) FcPatternDestroy(match);
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return path;
}

bool renderCard(const CardSpec& card, const std::string& fontPath, std::vector<unsigned char>* rgb,
                std::string* error) {
    if (card.width <= 0 || card.height <= 0) return fail(error, card.fileName + ": bad card size");
    const std::string font = fontPath.empty() ? findCardFont() : fontPath;
    if (font.empty()) return fail(error, "no font found (install fonts-dejavu-core)");
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) return fail(error, "FreeType failed to start");
    // Declared before the face, so it is destroyed after it: FT_Done_FreeType also frees the
    // library's faces, and a later FT_Done_Face would free one twice.
    Library library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), font.c_str(), 0, &rawFace) != 0) return fail(error, font + ": cannot load the font");
    Face face(rawFace);

    std::vector<unsigned char> grey(static_cast<std::size_t>(card.width) * static_cast<std::size_t>(card.height), 0);
    // Size each line to its share of the height, then shrink it until it fits 88% of the width.
    struct Placed {
        long size;
        TextBox box;
    };
    std::vector<Placed> placed;
    long total = 0;
    const long gap = card.height / 24;
    for (const CardLine& line : card.lines) {
        // For a share of 0.42 on a 512x256 card the search starts at 107.52 * 1.3, cut to 139, and
        // goes on with 130 and 121 until the ink is at most 450 wide and 107 high. Whole-number
        // division makes each step smaller, so the loop ends at 4 at the latest, even if the text
        // still does not fit.
        long size = std::max(4L, static_cast<long>(line.height * card.height * 1.3));
        TextBox box;
        for (;; size = size * 15 / 16) {
            FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(size));
            box = measure(face.get(), line.text);
            if (size <= 4 ||
                (box.width <= card.width * 88 / 100 && box.ascent + box.descent <= line.height * card.height))
                break;
        }
        placed.push_back({size, box});
        total += box.ascent + box.descent;
    }
    // Gaps lie only between lines; the test for an empty list keeps the unsigned size() - 1 from
    // wrapping round.
    total += gap * static_cast<long>(card.lines.size() > 0 ? card.lines.size() - 1 : 0);
    long top = (card.height - total) / 2;
    for (std::size_t i = 0; i < card.lines.size(); ++i) {
        // The measuring loop left the face at the last line's size, so each line's own size is set
        // again.
        FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(placed[i].size));
        const TextBox& box = placed[i].box;
        drawLine(face.get(), card.lines[i].text, (card.width - box.width) / 2, top + box.ascent, card.width,
                 card.height, grey);
        top += box.ascent + box.descent + gap;
    }
    if (card.frame) {
        // On a 256 pixel wide card the inset is 6 and the thickness 2, so the vertical bars cover
        // columns 6 to 7 and 248 to 249.
        const int inset = std::max(3, card.width / 40), thickness = std::max(2, card.width / 128);
        for (int y = inset; y < card.height - inset; ++y)
            for (int x = inset; x < card.width - inset; ++x) {
                bool edge = x < inset + thickness || x >= card.width - inset - thickness || y < inset + thickness ||
                            y >= card.height - inset - thickness;
                if (edge)
                    grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(card.width) +
                         static_cast<std::size_t>(x)] = 255;
            }
    }

    // The failure returns all come earlier, so *rgb is untouched unless the card is complete.
    rgb->resize(grey.size() * 3);
    for (std::size_t i = 0; i < grey.size(); ++i) (*rgb)[3 * i] = (*rgb)[3 * i + 1] = (*rgb)[3 * i + 2] = grey[i];
    return true;
}
