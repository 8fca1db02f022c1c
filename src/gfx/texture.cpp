#include "gfx/texture.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include <jpeglib.h>

namespace {
// Larger pictures are refused before anything is allocated: a damaged or hostile header could
// otherwise ask for gigabytes, and no GL texture of that size would exist anyway.
constexpr JDIMENSION kMaxSide = 16384;

// libjpeg's default error manager ends the process. Ours jumps back to the decoder instead, which
// then cleans up and reports the file as undecodable.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void errorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings (level -1) mean damaged data: a truncated file, say, would be padded with grey and
// "succeed". A damaged picture is treated like an undecodable one. Trace messages stay silent.
void emitMessage(j_common_ptr cinfo, int level) {
    if (level < 0) errorExit(cinfo);
}

// Everything the decoder allocates lives here, outside the frame that calls setjmp, so that nothing
// the jump skips over needs destroying and nothing read after it was changed in a register.
struct DecodeState {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    bool created = false;
    std::unique_ptr<unsigned char[]> samples;
    std::unique_ptr<JSAMPROW[]> rows;
    int width = 0;
    int height = 0;
    int components = 0;
    std::string problem;  // set when the file is readable but not usable
};

// Returns false on any failure; state->err.message or state->problem says why.
bool decompress(std::FILE* file, DecodeState* state) {
    jpeg_decompress_struct* cinfo = &state->cinfo;
    cinfo->err = jpeg_std_error(&state->err.pub);
    state->err.pub.error_exit = errorExit;
    state->err.pub.emit_message = emitMessage;
    state->err.message[0] = '\0';
    if (setjmp(state->err.jump) != 0) return false;

    jpeg_create_decompress(cinfo);
    state->created = true;
    jpeg_stdio_src(cinfo, file);
    jpeg_read_header(cinfo, TRUE);

    if (cinfo->image_width > kMaxSide || cinfo->image_height > kMaxSide) {
        state->problem = "picture of " + std::to_string(cinfo->image_width) + "x" +
                         std::to_string(cinfo->image_height) + " pixels is larger than " + std::to_string(kMaxSide) +
                         " on a side";
        return false;
    }
    if (cinfo->jpeg_color_space == JCS_GRAYSCALE) {
        cinfo->out_color_space = JCS_GRAYSCALE;
    } else if (cinfo->jpeg_color_space == JCS_YCbCr || cinfo->jpeg_color_space == JCS_RGB) {
        cinfo->out_color_space = JCS_RGB;
    } else {
        // CMYK and YCCK (print files) have no faithful RGB form without a colour profile.
        state->problem = "only colour and greyscale pictures are supported, not CMYK";
        return false;
    }
    jpeg_start_decompress(cinfo);

    const size_t rowBytes = size_t(cinfo->output_width) * size_t(cinfo->output_components);
    state->samples.reset(new (std::nothrow) unsigned char[rowBytes * cinfo->output_height]);
    state->rows.reset(new (std::nothrow) JSAMPROW[cinfo->output_height]);
    if (!state->samples || !state->rows) {
        state->problem = "out of memory";
        return false;
    }
    for (JDIMENSION y = 0; y < cinfo->output_height; ++y) state->rows[y] = &state->samples[rowBytes * y];
    while (cinfo->output_scanline < cinfo->output_height) {
        const JDIMENSION line = cinfo->output_scanline;
        jpeg_read_scanlines(cinfo, &state->rows[line], cinfo->output_height - line);
    }
    jpeg_finish_decompress(cinfo);
    state->width = int(cinfo->output_width);
    state->height = int(cinfo->output_height);
    state->components = cinfo->output_components;
    return true;
}
}  // namespace

bool JpegImage::decode(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return false;

    DecodeState state;
    const bool ok = decompress(file, &state);
    if (state.created) jpeg_destroy_decompress(&state.cinfo);
    std::fclose(file);
    if (!ok) {
        const std::string why = state.problem.empty() ? std::string(state.err.message) : state.problem;
        std::fprintf(stderr, "halcyone: cannot decode %s: %s\n", path, why.c_str());
        return false;
    }

    const size_t count = size_t(state.width) * size_t(state.height);
    std::unique_ptr<unsigned char[]> rgba(new (std::nothrow) unsigned char[count * 4]);
    if (!rgba) {
        std::fprintf(stderr, "halcyone: cannot decode %s: out of memory\n", path);
        return false;
    }
    const unsigned char* in = state.samples.get();
    unsigned char* out = rgba.get();
    for (size_t i = 0; i < count; ++i, out += 4) {
        if (state.components == 1) {
            out[0] = out[1] = out[2] = *in++;
        } else {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            in += 3;
        }
        out[3] = 255;
    }
    pixels_ = std::move(rgba);
    width_ = state.width;
    height_ = state.height;
    return true;
}

bool Texture::load(const char* path) {
    JpegImage decoded;
    if (!decoded.decode(path)) return false;
    image_ = std::move(decoded);
    width_ = image_.width();
    height_ = image_.height();
    if (id_ == 0) glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);  // RGBA rows are always whole words
    const bool plainSquare = width_ == height_ && (width_ == 64 || width_ == 128 || width_ == 256 || width_ == 512);
    if (plainSquare) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, 4, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, image_.pixels());
    } else {
        // Also rescales sizes that are not powers of two.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        gluBuild2DMipmaps(GL_TEXTURE_2D, 4, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image_.pixels());
    }
    return true;
}

std::string jpegLibraryVersion() {
#ifdef LIBJPEG_TURBO_VERSION
#define HALCYONE_STRINGIFY2(x) #x
#define HALCYONE_STRINGIFY(x) HALCYONE_STRINGIFY2(x)
    return "libjpeg-turbo " HALCYONE_STRINGIFY(LIBJPEG_TURBO_VERSION) " (libjpeg " + std::to_string(JPEG_LIB_VERSION) +
           " API)";
#else
    return "libjpeg " + std::to_string(JPEG_LIB_VERSION);
#endif
}
