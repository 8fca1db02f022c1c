/*
 * Turns small JPEG files, written on the spot or deliberately damaged, into GL textures and
 * billboards and checks what the GL ends up holding. Each test first opens a GL context, since
 * loading and the query helpers need a current one, then builds its files in a scratch folder. The
 * helpers that read filters, wrap modes and level sizes ask about whichever texture is bound, so
 * they describe the picture under test only because a successful load leaves it bound. Colours are
 * compared loosely because JPEG is lossy.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "gfx/image_billboard.h"
#include "gfx/texture.h"
#include "media/jpeg_writer.h"
#include "platform/framebuffer.h"
#include "support/damaged_media.h"
#include "support/gl_feedback.h"
#include "support/gl_frame.h"
#include "support/scratch_dir.h"

namespace {
// A picture whose top-left quarter is one flat colour (survives JPEG well) and the rest another.
std::string writePicture(const ScratchDir& dir, const std::string& name, int width, int height, int components,
                         bool progressive = false) {
    // Rows are packed without padding, so pixel (x, y) starts at (y * width + x) * components. The
    // size_t cast keeps the product out of int arithmetic.
    std::vector<unsigned char> pixels(size_t(width) * height * components);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Integer halves: in a 64x64 picture the corner is x 0..31 and y 0..31. The first
            // pixel therefore has the corner colour and the last one the other, which the tests
            // rely on to tell which way up a picture is.
            const bool corner = x < width / 2 && y < height / 2;
            unsigned char* p = &pixels[(size_t(y) * width + x) * components];
            if (components == 1) {
                p[0] = corner ? 200 : 40;
            } else {
                p[0] = corner ? 240 : 20;
                p[1] = corner ? 40 : 30;
                p[2] = corner ? 20 : 220;
            }
        }
    const std::string path = dir.file(name);
    JpegOptions options;
    options.progressive = progressive;
    std::string error;
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed write is recorded
    // and the path is returned all the same.
    EXPECT_TRUE(writeJpeg(path, pixels.data(), width, height, components, options, &error)) << error;
    return path;
}

// Binary mode keeps the bytes exactly as stored. A file that cannot be opened gives an empty
// string, not an error.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is a temporary, closed at the end of the statement, so the bytes are in the file
// before the caller goes on.
void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A CMYK file, written with libjpeg directly since the media writer makes only RGB and grey.
std::string writeCmyk(const ScratchDir& dir) {
    const std::string path = dir.file("cmyk.jpg");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    // The error manager has to be in place before jpeg_create_compress, which already reports its
    // own failures through it.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = 16;
    cinfo.image_height = 16;
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
    // The defaults depend on in_color_space, so that is set first. For CMYK input they keep the
    // file itself in CMYK.
    jpeg_set_defaults(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    // One row of 16 pixels with 4 samples each serves for the whole picture: jpeg_write_scanlines
    // moves next_scanline on, and the loop ends after 16 rows.
    std::vector<unsigned char> row(16 * 4, 128);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    // Finishing writes out what libjpeg still buffers and the end marker, so it must come before
    // the file is closed.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(file);
    return path;
}

GLint boundTexture() {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    return bound;
}

GLint textureParameter(GLenum name) {
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

// A level that was never defined has width 0, which is how the tests tell a texture with mipmaps
// from one without.
GLint levelWidth(int level) {
    GLint value = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &value);
    return value;
}

// Allows 6 steps either way per colour for JPEG loss. Alpha must be exactly 255, as JPEG carries
// none and nothing may make the picture translucent.
void expectPixel(const unsigned char* p, int r, int g, int b) {
    EXPECT_NEAR(p[0], r, 6);
    EXPECT_NEAR(p[1], g, 6);
    EXPECT_NEAR(p[2], b, 6);
    EXPECT_EQ(p[3], 255);
}
}  // namespace

// Each row pairs a picture with the filter and level 0 width expected for it. Square 64, 128, 256
// and 512 pictures go up as they are without mipmaps, while 32x32, 256x128, 300x300 and 1024x1024
// get them, and of these only 300x300 is rescaled, to 256.
TEST(Texture, UploadPathFollowsTheSize) {
    std::string error;
    ASSERT_TRUE(openTestGL(320, 240, &error)) << error;
    ScratchDir dir;
    const struct {
        int width, height, components;
        bool progressive;
        bool mipmapped;
        GLint uploadedWidth;  // level 0 after any rescaling
    } cases[] = {
        {64, 64, 3, false, false, 64},   {256, 256, 3, false, false, 256}, {512, 512, 3, false, false, 512},
        {256, 128, 3, false, true, 256}, {300, 300, 3, false, true, 256},  {1024, 1024, 3, false, true, 1024},
        {32, 32, 3, false, true, 32},    {256, 256, 1, false, false, 256}, {128, 128, 3, true, false, 128},
    };
    for (const auto& c : cases) {
        // Gives "300x300/3" or, for the progressive picture, "128x128/3p". The file name takes
        // only the part before the slash, which would otherwise be read as a folder:
        // "300x300-3.jpg".
        const std::string label = std::to_string(c.width) + "x" + std::to_string(c.height) + "/" +
                                  std::to_string(c.components) + (c.progressive ? "p" : "");
        const std::string path =
            writePicture(dir, label.substr(0, label.find('/')) + "-" + std::to_string(c.components) + ".jpg", c.width,
                         c.height, c.components, c.progressive);
        // Starting from no bound texture means the comparison with boundTexture() below can hold
        // only if load did the binding.
        glBindTexture(GL_TEXTURE_2D, 0);
        Texture texture;
        ASSERT_TRUE(texture.load(path.c_str())) << label;
        EXPECT_NE(texture.id(), 0u);
        EXPECT_EQ(GLint(texture.id()), boundTexture()) << label;
        // The reported size is the picture's own, so 300 stays 300 here even though level 0 is 256
        // wide.
        EXPECT_EQ(texture.width(), c.width);
        EXPECT_EQ(texture.height(), c.height);
        EXPECT_EQ(textureParameter(GL_TEXTURE_MIN_FILTER), c.mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR) << label;
        EXPECT_EQ(textureParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
        EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
        EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_T), GL_REPEAT);
        EXPECT_EQ(levelWidth(0), c.uploadedWidth) << label;
        EXPECT_EQ(levelWidth(1) > 0, c.mipmapped) << label;

        // The picture decodes top row first, and the texture holds it the same way up.
        JpegImage image;
        ASSERT_TRUE(image.decode(path.c_str())) << label;
        const unsigned char* kept = image.pixels();
        // glGetTexImage is not told how big the buffer is, so there must be room for the whole
        // level. 2048 rows is more than any case here has: for the 300x300 picture this reserves
        // 256 * 2048 * 4 bytes.
        std::vector<unsigned char> uploaded(size_t(levelWidth(0)) * 2048 * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, uploaded.data());
        if (c.components == 1) {
            expectPixel(kept, 200, 200, 200);
            expectPixel(uploaded.data(), 200, 200, 200);
        } else {
            expectPixel(kept, 240, 40, 20);
            expectPixel(uploaded.data(), 240, 40, 20);
        }
        // The bottom-right pixel, at byte 4095 * 4 = 16380 for 64x64. It is checked in the decoded
        // picture, whose size is known from the case, and not in the upload, which may have been
        // rescaled.
        const unsigned char* last = kept + (size_t(c.width) * c.height - 1) * 4;
        if (c.components == 1)
            expectPixel(last, 40, 40, 40);
        else
            expectPixel(last, 20, 30, 220);
    }
}

TEST(Texture, FilesThatCannotBeUsedLeaveNoTextureAndOneLineNamingThem) {
    std::string error;
    ASSERT_TRUE(openTestGL(320, 240, &error)) << error;
    ScratchDir dir;
    const std::string good = readFile(writePicture(dir, "good.jpg", 64, 64, 3));
    // The second half of the scan data scrambled (never 0xff, so no false markers appear).
    std::string scrambled = good;
    // A fixed seed scrambles the file identically on each run. The loop stops two bytes short of
    // the end, leaving the end marker intact.
    unsigned seed = 12345;
    for (size_t i = good.size() / 2; i < good.size() - 2; ++i) {
        seed = seed * 1103515245u + 12345u;
        scrambled[i] = char((seed >> 16) % 255);
    }
    writeFile(dir.file("scrambled.jpg"), scrambled);
    std::string badHeader = good;
    // ff c0 opens the baseline frame header. Two marker bytes and two length bytes come before the
    // sample precision, hence the offset of 4.
    const size_t frame = badHeader.find("\xff\xc0");
    ASSERT_NE(frame, std::string::npos);
    badHeader[frame + 4] = 7;
    writeFile(dir.file("precision.jpg"), badHeader);
    writeFile(dir.file("text.jpg"), "this is not a picture\n");
    writeFile(dir.file("empty.jpg"), "");
    // One pixel wider than the 2048 named in the expected warning, so it tests the limit right at
    // its edge.
    writePicture(dir, "wide.jpg", 2049, 8, 1);
    writeCmyk(dir);
    const std::vector<unsigned char> claim = jpegClaimingSide(16384);
    writeFile(dir.file("claims-16384.jpg"), std::string(claim.begin(), claim.end()));
    std::filesystem::create_directory(dir.file("folder.jpg"));
    ASSERT_EQ(mkfifo(dir.file("fifo.jpg").c_str(), 0644), 0);
    std::filesystem::create_symlink(dir.file("gone.jpg"), dir.file("dangling.jpg"));

    const struct {
        std::string name;
        const char* message;  // part of the one warning line
    } cases[] = {
        {"missing.jpg", "No such file or directory"},
        {"dangling.jpg", "link to a file that does not exist"},
        {"folder.jpg", "it is a folder"},
        {"fifo.jpg", "named pipe"},  // refused without being opened: opening it would block
        {"scrambled.jpg", "cannot be decoded"},
        {"precision.jpg", "precision 7"},
        {"text.jpg", "Not a JPEG"},
        {"empty.jpg", "the file is empty"},
        {"wide.jpg", "2049x8 pixels, more than the 2048"},
        {"claims-16384.jpg", "16384x16384 pixels"},  // refused from the header alone
        {"cmyk.jpg", "CMYK"},
    };
    for (const auto& c : cases) {
        const std::string path = dir.file(c.name);
        glBindTexture(GL_TEXTURE_2D, 0);
        GLuint before = 0, after = 0;
        // Neither name is deleted, and the GL is counted on to hand out consecutive ones. A
        // texture still held by a failed load would push the second name further than one past the
        // first.
        glGenTextures(1, &before);
        Texture texture;
        // Only load runs between the two capture calls, so the string holds its output and nothing
        // else.
        testing::internal::CaptureStderr();
        const bool loaded = texture.load(path.c_str());
        const std::string warning = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(loaded) << c.name;
        EXPECT_EQ(texture.id(), 0u);
        EXPECT_EQ(texture.width(), 0);
        EXPECT_EQ(boundTexture(), 0) << c.name;
        EXPECT_NE(warning.find("picture \"" + path + "\""), std::string::npos) << warning;
        EXPECT_NE(warning.find(c.message), std::string::npos) << warning;
        // The first newline being the last character means there is exactly one line. The text
        // checks above rule out an empty warning, for which both sides would be npos.
        EXPECT_EQ(warning.find('\n'), warning.size() - 1) << "one line: " << warning;
        // No GL name was taken in between.
        glGenTextures(1, &after);
        EXPECT_EQ(after, before + 1) << c.name;
    }
}

TEST(Texture, ALibjpegWarningIsShownOnceAndThePictureKeptAsDecoded) {
    std::string error;
    ASSERT_TRUE(openTestGL(320, 240, &error)) << error;
    ScratchDir dir;
    const std::string good = readFile(writePicture(dir, "good.jpg", 64, 64, 3));
    // Cut inside the scan data, well after the tables.
    writeFile(dir.file("cut.jpg"), good.substr(0, good.size() - 40));

    const struct {
        const char* name;
        const char* warning;
    } cases[] = {
        {"cut.jpg", "Premature end of JPEG file"},
    };
    for (const auto& c : cases) {
        const std::string path = dir.file(c.name);
        Texture texture;
        testing::internal::CaptureStderr();
        ASSERT_TRUE(texture.load(path.c_str())) << c.name;
        const std::string warning = testing::internal::GetCapturedStderr();
        EXPECT_NE(texture.id(), 0u);
        EXPECT_EQ(texture.width(), 64);
        // rfind with position 0 can match only at the very start, so this asks whether the warning
        // begins with the text.
        EXPECT_EQ(warning.rfind("halcyone: picture \"" + path + "\": " + c.warning, 0), 0u) << warning;
        EXPECT_EQ(warning.find('\n'), warning.size() - 1) << "once, one line: " << warning;
        EXPECT_NE(warning.find("; shown as decoded"), std::string::npos) << warning;
        // What was decoded is there: the top-left corner came before the damage.
        JpegImage image;
        // Decoding the damaged file a second time may warn again, so that output is captured and
        // dropped.
        testing::internal::CaptureStderr();
        ASSERT_TRUE(image.decode(path.c_str()));
        testing::internal::GetCapturedStderr();
        expectPixel(image.pixels(), 240, 40, 20);
    }
}

TEST(ImageBillboard, CoversTheTextureSizeTimesScaleWithMultiplyingBlend) {
    std::string error;
    ASSERT_TRUE(openTestGL(320, 240, &error)) << error;
    ScratchDir dir;
    Texture texture;
    ASSERT_TRUE(texture.load(writePicture(dir, "card.jpg", 512, 256, 3).c_str()));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-10, 10, -10, 10, -1, 1);  // 16 window pixels per unit across, 12 up
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    // Depth test on, plain overwriting and no bound texture are the opposite of what is checked at
    // the end, so those checks can pass only if drawImage changed the state itself.
    glBlendFunc(GL_ONE, GL_ZERO);
    glBindTexture(GL_TEXTURE_2D, 0);

    const auto drawn = captureFeedback([&] { drawImage(texture, Vec3(-8, 0, 0), 0.01f, 0.5f); });
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const auto& p : drawn)
        for (const auto& v : p.vertices) {
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y);
            maxY = std::max(maxY, v.y);
            EXPECT_FLOAT_EQ(v.a, 0.5f);
        }
    ASSERT_GT(countPolygons(drawn), 0);
    // The card is 512 * 0.01 = 5.12 units wide and 256 * 0.01 = 2.56 high, with its bottom-left
    // corner at (-8, 0). Its right edge at -2.88 lands on window x 7.12 * 16 = 113.92, and its top
    // on y 12.56 * 12 = 150.72.
    EXPECT_NEAR(minX, (-8.0f + 10.0f) * 16.0f, 1e-3f);
    EXPECT_NEAR(maxX, (-2.88f + 10.0f) * 16.0f, 1e-3f);
    EXPECT_NEAR(minY, (0.0f + 10.0f) * 12.0f, 1e-3f);
    EXPECT_NEAR(maxY, (2.56f + 10.0f) * 12.0f, 1e-3f);

    // The state it leaves: no depth test, blending dst *= 1 - src, the card's texture bound.
    GLint src = 0, dst = 0;
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    EXPECT_EQ(src, GL_ZERO);
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_COLOR);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(boundTexture(), GLint(texture.id()));
    glDisable(GL_TEXTURE_2D);
}

TEST(ImageBillboard, StandsUprightAndDarkensWhereTheImageIsBright) {
    std::string error;
    ASSERT_TRUE(openTestGL(320, 240, &error)) << error;
    ScratchDir dir;
    Texture texture;
    // Top-left quarter bright red-ish, the rest dark blue: on white, the top-left turns towards cyan.
    ASSERT_TRUE(texture.load(writePicture(dir, "card.jpg", 256, 256, 3).c_str()));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 320, 0, 240, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    drawImage(texture, Vec3(32, -8, 0), 1.0f, 1.0f);  // covers x 32..288, y -8..248
    glDisable(GL_TEXTURE_2D);
    const auto frame = readFramebufferTopDown(320, 240);
    // Takes window coordinates counted from the top. The card's top edge is 8 pixels above the
    // window, so (80, 40) is column 48, row 48 of the picture, well inside the red quarter, and
    // (240, 200) is column 208, row 208.
    auto at = [&](int x, int yFromTop) { return &frame[(size_t(yFromTop) * 320 + x) * 4]; };
    // On white, dst * (1 - src) leaves 255 - src in each channel, so 240, 40, 20 becomes 15, 215,
    // 235.
    expectPixel(at(80, 40), 255 - 240, 255 - 40, 255 - 20);    // top-left of the picture
    expectPixel(at(240, 200), 255 - 20, 255 - 30, 255 - 220);  // bottom-right
    expectPixel(at(10, 120), 255, 255, 255);                   // outside: untouched
}
