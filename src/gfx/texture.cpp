#include "gfx/texture.h"

#include "platform/gl_headers.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "os/file_io.h"
#include "os/printable_name.h"

namespace {
// No picture larger than this on a side is decoded: the cards are drawn at most the size of the
// largest screen the demo runs on (1280x1024), so more pixels would only be scaled away, and a
// hostile header (a few hundred bytes can claim 16384x16384) must not cost gigabytes and seconds.
constexpr int kDemoMaxSide = 2048;
// A JPEG of the largest usable picture at the best quality takes a few megabytes; a file many times
// that size is no picture the demo can use.
constexpr std::int64_t kMaxFileBytes = 64 * 1024 * 1024;

void warn(const char* path, const std::string& what) {
    std::fprintf(stderr, "halcyone: picture \"%s\": %s\n", printableName(path).c_str(), what.c_str());
}

// Read whole, so that libjpeg works from memory: its file source asks the system again for every
// block it misses at the end of a cut file, which made a damaged 256x256 picture cost 90 ms.
// Opened without blocking on a FIFO or device, and checked again once open, so that nothing swapped
// in after the check is read either. False with *reason on failure.
bool readPlainFile(const char* path, std::vector<unsigned char>* bytes, std::string* reason) {
    std::int64_t size = 0;
    const int fd = openFileToRead(path, &size, reason);
    if (fd < 0) return false;
    if (size > kMaxFileBytes) {
        *reason =
            "the file holds " + std::to_string(size / (1024 * 1024)) + " MB, more than any picture the demo can use";
    } else {
        bytes->resize(size_t(size));
        size_t done = 0;
        while (done < bytes->size()) {
            const std::int64_t got = readSome(fd, bytes->data() + done, bytes->size() - done);
            if (got <= 0) break;
            done += size_t(got);
        }
        bytes->resize(done);  // a file cut while being read decodes as cut
        if (done == 0) *reason = "the file is empty";
    }
    closeFile(fd);
    return reason->empty();
}

// libjpeg's default error manager ends the process. Ours jumps back to the decoder instead, which
// then cleans up and reports the file as undecodable.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    char firstWarning[JMSG_LENGTH_MAX];
};

void errorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// The library's own policy for warnings (level -1: a cut file, stray bytes): decoding goes on and
// the picture is used as decoded; the first warning is kept to be shown once with the file name.
// Trace messages stay silent.
void emitMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) return;
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (err->pub.num_warnings++ == 0) (*cinfo->err->format_message)(cinfo, err->firstWarning);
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
    int maxSide = 0;
    std::string problem;  // set when the file is readable but not usable
};

// Returns false on any failure; state->err.message or state->problem says why.
bool decompress(const std::vector<unsigned char>& bytes, DecodeState* state) {
    jpeg_decompress_struct* cinfo = &state->cinfo;
    cinfo->err = jpeg_std_error(&state->err.pub);
    state->err.pub.error_exit = errorExit;
    state->err.pub.emit_message = emitMessage;
    state->err.message[0] = '\0';
    state->err.firstWarning[0] = '\0';
    if (setjmp(state->err.jump) != 0) return false;

    jpeg_create_decompress(cinfo);
    state->created = true;
    jpeg_mem_src(cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(cinfo, TRUE);

    // Checked from the header, before anything the size asks for is allocated.
    const JDIMENSION maxSide = JDIMENSION(state->maxSide);
    if (cinfo->image_width > maxSide || cinfo->image_height > maxSide) {
        state->problem = "its header claims " + std::to_string(cinfo->image_width) + "x" +
                         std::to_string(cinfo->image_height) + " pixels, more than the " + std::to_string(maxSide) +
                         " on a side that can be used";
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

bool JpegImage::decode(const char* path, int maxSide) {
    std::string reason;
    std::vector<unsigned char> bytes;
    if (!readPlainFile(path, &bytes, &reason)) {
        warn(path, "cannot be read: " + reason + "; it is left out");
        return false;
    }

    DecodeState state;
    state.maxSide = std::max(1, maxSide);
    const bool ok = decompress(bytes, &state);
    if (state.created) jpeg_destroy_decompress(&state.cinfo);
    if (!ok) {
        const std::string why = state.problem.empty() ? std::string(state.err.message) : state.problem;
        warn(path, "cannot be decoded: " + why + "; it is left out");
        return false;
    }
    if (state.err.pub.num_warnings > 0) warn(path, std::string(state.err.firstWarning) + "; shown as decoded");

    const size_t count = size_t(state.width) * size_t(state.height);
    std::unique_ptr<unsigned char[]> rgba(new (std::nothrow) unsigned char[count * 4]);
    if (!rgba) {
        warn(path, "cannot be decoded: out of memory; it is left out");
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

int JpegImage::largestUsableSide(int glMaxTextureSize) {
    return glMaxTextureSize > 0 ? std::min(glMaxTextureSize, kDemoMaxSide) : kDemoMaxSide;
}

Texture::~Texture() {
    if (id_ != 0) glDeleteTextures(1, &id_);
}

bool Texture::load(const char* path) {
    GLint glMax = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &glMax);
    JpegImage image;
    if (!image.decode(path, JpegImage::largestUsableSide(glMax))) return false;
    width_ = image.width();
    height_ = image.height();
    if (id_ == 0) glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);  // RGBA rows are always whole words
    const bool plainSquare = width_ == height_ && (width_ == 64 || width_ == 128 || width_ == 256 || width_ == 512);
    if (plainSquare) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, 4, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels());
    } else {
        // Also rescales sizes that are not powers of two.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        gluBuild2DMipmaps(GL_TEXTURE_2D, 4, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels());
    }
    // The decoded copy goes with `image`: the GL holds the pixels now.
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
