/*
 * Decodes a JPEG file into memory through libjpeg, turning the library's fatal errors into a false
 * result. The error handler jumps back into decodeInto, which frees the decoder, while
 * decodeJpegForTest owns the file and closes it on either outcome.
 */
#include "support/jpeg_test_decode.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

struct ErrorJump {
    // Must stay the first member: jumpOut casts libjpeg's pointer to base back to the whole
    // ErrorJump.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// libjpeg's default error_exit ends the process, and a replacement must not return to the library,
// hence the jump.
void jumpOut(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->jump, 1); }
// Warnings are swallowed, so data that draws only a warning can still decode with ok true.
void quiet(j_common_ptr) {}

bool decodeInto(std::FILE* file, DecodedJpeg* out) {
    jpeg_decompress_struct info;
    ErrorJump errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = jumpOut;
    errors.base.output_message = quiet;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    out->progressive = jpeg_has_multiple_scans(&info);
    jpeg_start_decompress(&info);
    // The output sizes are valid only once jpeg_start_decompress has run.
    out->width = static_cast<int>(info.output_width);
    out->height = static_cast<int>(info.output_height);
    out->components = info.output_components;
    const std::size_t stride = static_cast<std::size_t>(out->width) * static_cast<std::size_t>(out->components);
    out->pixels.resize(stride * static_cast<std::size_t>(out->height));
    // jpeg_read_scanlines advances output_scanline, which both ends the loop and places the next
    // row.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out->pixels.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

DecodedJpeg decodeJpegForTest(const std::string& path) {
    DecodedJpeg result;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return result;
    result.ok = decodeInto(file, &result);
    std::fclose(file);
    // An error midway leaves rows partly filled; they are dropped, though sizes already read stay
    // set.
    if (!result.ok) result.pixels.clear();
    return result;
}
