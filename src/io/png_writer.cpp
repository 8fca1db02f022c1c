#include "io/png_writer.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "io/staged_path.h"
#include "os/file_io.h"

namespace {

struct PngFile {
    FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::string libpngError;

    ~PngFile() {
        if (png != nullptr) png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
        if (file != nullptr) std::fclose(file);
    }
};

void onPngError(png_structp png, png_const_charp message) {
    auto* self = static_cast<PngFile*>(png_get_error_ptr(png));
    self->libpngError = message;
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

// Everything between opening and closing the file; kept apart so that no object with a destructor
// lives in the frame that setjmp returns to.
bool encode(PngFile* out, const unsigned char* pixels, int width, int height, bool bottomUp,
            std::vector<png_bytep>* rows) {
    if (setjmp(png_jmpbuf(out->png))) return false;
    png_init_io(out->png, out->file);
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
    const std::string temporary = StagedPath::temporaryFor(path);
    StagedPath staged;
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    bool ok = false;
    {
        PngFile out;
        out.file = createFileStream(temporary);
        if (out.file == nullptr) {
            *error = "cannot write " + path + ": " + std::strerror(errno);
            return false;
        }
        staged = StagedPath(path, temporary);
        out.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &out, onPngError, onPngWarning);
        if (out.png != nullptr) out.info = png_create_info_struct(out.png);
        if (out.png == nullptr || out.info == nullptr) {
            *error = "cannot write " + path + ": out of memory";
        } else if (!encode(&out, pixels, width, height, bottomUp, &rows)) {
            // libpng says only "Write Error" when the file cannot take more; the system says why.
            const int writeErrno = errno;
            const bool systemError = std::ferror(out.file) && writeErrno != 0;
            *error = "cannot write " + path + ": " + (systemError ? std::strerror(writeErrno) : out.libpngError);
        } else if (std::fflush(out.file) != 0 || std::ferror(out.file)) {
            *error = "cannot write " + path + ": " + std::strerror(errno);
        } else {
            ok = true;
        }
        if (std::fclose(out.file) != 0 && ok) {
            *error = "cannot write " + path + ": " + std::strerror(errno);
            ok = false;
        }
        out.file = nullptr;
    }
    if (ok && !staged.commit()) {
        *error = "cannot write " + path + ": " + std::strerror(errno);
        ok = false;
    }
    return ok;  // a temporary not committed goes with `staged`
}
