/*
 * Draws the demo's characters from a font file into OpenGL bitmap display lists, with fontconfig
 * choosing the file and FreeType rasterising it. compileFontGlyphs() opens the file that
 * findFontFile() settles on, fixes the pixel unpack state and has compileGlyph() fill list
 * listBase + i with character kFontFirstChar + i. A GL context must be current by then.
 */
#include "platform/font_glyphs.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/gl_headers.h"
#include "platform/x11/font_file.h"

namespace {

const char* const kPackagedFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The file of the best match for family at weight; when requireFamily, only an exact family match.
std::string matchFont(const char* family, int weight, bool requireFamily) {
    std::string file;
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return file;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, weight);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match != nullptr) {
        FcChar8* matchedFamily = nullptr;
        FcChar8* path = nullptr;
        // Fontconfig answers with its nearest font even when the family is absent, so a strict
        // request compares the family that came back, ignoring case.
        const bool familyOk =
            !requireFamily || (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
                               strcasecmp(reinterpret_cast<const char*>(matchedFamily), family) == 0);
        // The path belongs to the match, so it is copied into file before the match is destroyed.
        if (familyOk && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
            file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

bool readable(const std::string& path) {
    if (path.empty()) return false;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    std::fclose(f);
    return true;
}

// One glyph as glBitmap wants it: rows bottom-up, byte-aligned, most significant bit leftmost.
void compileGlyph(FT_Face face, int code, unsigned list) {
    // The list is defined even when the character fails to load; it is then empty and neither
    // draws nor advances.
    glNewList(list, GL_COMPILE);
    if (FT_Load_Char(face, FT_ULong(code), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0) {
        const FT_GlyphSlot g = face->glyph;
        const FT_Bitmap& b = g->bitmap;
        const int width = int(b.width);
        const int rows = int(b.rows);
        const int rowBytes = (width + 7) / 8;
        std::vector<GLubyte> bits(size_t(rowBytes) * size_t(rows > 0 ? rows : 0));
        const bool mono = b.pixel_mode == FT_PIXEL_MODE_MONO;
        for (int y = 0; y < rows; ++y) {
            // Source rows are stepped by pitch, since FreeType may pad them beyond rowBytes. The
            // target row is mirrored: of 12 rows, row 0 goes to row 11.
            const unsigned char* src = b.buffer + ptrdiff_t(y) * b.pitch;
            GLubyte* dst = &bits[size_t(rows - 1 - y) * rowBytes];
            if (mono) {
                std::memcpy(dst, src, size_t(rowBytes));
            } else {  // a grey bitmap from a font that ignores the mono target: threshold it
                for (int x = 0; x < width; ++x)
                    if (src[x] >= 128) dst[x / 8] |= GLubyte(0x80 >> (x % 8));
            }
        }
        const float advance = float(g->advance.x) / 64.0f;
        // The origin puts the baseline right: 12 rows with a bitmap_top of 9 leave 3 below it. A
        // blank such as the space has no bits but still advances.
        glBitmap(width, rows, float(-g->bitmap_left), float(rows - g->bitmap_top), advance, 0.0f,
                 bits.empty() ? nullptr : bits.data());
    }
    glEndList();
}

}  // namespace

std::string findFontFile() {
    std::string file;
    if (FcInit()) {
        file = matchFont("Trebuchet MS", FC_WEIGHT_BLACK, true);
        if (!readable(file)) file = matchFont("DejaVu Sans", FC_WEIGHT_BOLD, true);
        // The generic name stands for some other family, so here an exact match is not asked for.
        if (!readable(file)) file = matchFont("sans-serif", FC_WEIGHT_BOLD, false);
    }
    if (!readable(file)) file = kPackagedFont;
    return readable(file) ? file : std::string();
}

bool compileFontGlyphs(unsigned listBase, int pixelHeight) {
    const std::string file = findFontFile();
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    const bool opened = !file.empty() && FT_Init_FreeType(&library) == 0 &&
                        FT_New_Face(library, file.c_str(), 0, &face) == 0 &&
                        FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelHeight)) == 0;
    if (opened) {
        // The unpack state is read when each glyph is compiled into its list.
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
        for (int i = 0; i < kFontCharCount; ++i) compileGlyph(face, kFontFirstChar + i, listBase + unsigned(i));
        glPopClientAttrib();
    }
    // A failed step leaves the later handles null, so just what was opened is released. The face
    // goes first, because closing the library would free it too.
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
    return opened;
}
