#include "io/png_writer.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <vector>

#include "io/staged_path.h"
#include "os/file_io.h"

namespace {

struct PngFile {
    int fd = -1;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::string libpngError;
    int writeErrno = 0;  // why the file took no more, when it did not

    ~PngFile() {
        if (png != nullptr) png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
        if (fd >= 0) closeFile(fd);
    }
};

void onPngError(png_structp png, png_const_charp message) {
    auto* self = static_cast<PngFile*>(png_get_error_ptr(png));
    self->libpngError = message;
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

// Straight to the descriptor: the file is one created exclusively, which a C stream cannot open.
void onPngWrite(png_structp png, png_bytep bytes, png_size_t count) {
    auto* self = static_cast<PngFile*>(png_get_io_ptr(png));
    if (!writeAll(self->fd, bytes, count)) {
        self->writeErrno = errno;
        png_error(png, "Write Error");
    }
}

void onPngFlush(png_structp) {}

// Everything between opening and closing the file; kept apart so that no object with a destructor
// lives in the frame that setjmp returns to.
bool encode(PngFile* out, const unsigned char* pixels, int width, int height, bool bottomUp,
            std::vector<png_bytep>* rows) {
    if (setjmp(png_jmpbuf(out->png))) return false;
    png_set_write_fn(out->png, out, onPngWrite, onPngFlush);
    png_set_compression_level(out->png, 1);
    png_set_filter(out->png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(out->png, out->info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    const size_t stride = size_t(width) * 4;
    for (int y = 0; y < height; ++y) {
        const int source = bottomUp ? height - 1 - y : y;
        (*rows)[size_t(y)] = const_cast<png_bytep>(pixels + size_t(source) * stride);
    }
    png_set_rows(out->png, out->info, rows->data());
    png_write_png(out->png, out->info, PNG_TRANSFORM_IDENTITY, nullptr);
    return true;
}

}  // namespace

bool writePng(const std::string& path, const unsigned char* pixels, int width, int height, bool bottomUp,
              std::string* error) {
    StagedPath staged;
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    bool ok = false;
    {
        PngFile out;
        out.fd = staged.createTemporary(path);
        if (out.fd < 0) {
            *error = "cannot write " + path + ": " + std::strerror(errno);
            return false;
        }
        out.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &out, onPngError, onPngWarning);
        if (out.png != nullptr) out.info = png_create_info_struct(out.png);
        if (out.png == nullptr || out.info == nullptr) {
            *error = "cannot write " + path + ": out of memory";
        } else if (!encode(&out, pixels, width, height, bottomUp, &rows)) {
            // libpng says only "Write Error" when the file cannot take more; the system says why.
            *error =
                "cannot write " + path + ": " + (out.writeErrno != 0 ? std::strerror(out.writeErrno) : out.libpngError);
        } else {
            ok = true;
        }
        const int fd = out.fd;
        out.fd = -1;
        if (!closeFile(fd) && ok) {
            *error = "cannot write " + path + ": " + std::strerror(errno);
            ok = false;
        }
    }
    if (ok && !staged.commit()) {
        *error = "cannot write " + path + ": " + std::strerror(errno);
        ok = false;
    }
    return ok;  // a temporary not committed goes with `staged`
}
