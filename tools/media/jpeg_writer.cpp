/*
 * Checks the arguments, compresses the pixels into a file with libjpeg row by row, and removes the
 * file again if anything goes wrong. writeJpeg owns the file handle and the error text, while
 * encode owns the libjpeg state. A fatal libjpeg error travels from onFatalError by longjmp back
 * into encode, which copies the message out and returns false like an ordinary failure.
 */
#include "media/jpeg_writer.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <sys/stat.h>

#include <jpeglib.h>

namespace {

// libjpeg reports fatal errors by calling error_exit, which must not return: jump back out of the
// encoder instead of letting the default handler call exit().
struct ErrorManager {
    // Must stay the first member: libjpeg knows only this part, and onFatalError casts its address
    // back to the whole ErrorManager.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void onFatalError(j_common_ptr info) {
    ErrorManager* manager = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

// Replaces the default output, which would print libjpeg's warnings on stderr.
void silence(j_common_ptr) {}

bool fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

// Everything that touches libjpeg lives here, with no C++ objects that need destructors, because
// longjmp skips them.
bool encode(std::FILE* file, const unsigned char* pixels, int width, int height, int components,
            const JpegOptions& options, char* message) {
    jpeg_compress_struct info;
    ErrorManager manager;
    info.err = jpeg_std_error(&manager.base);
    manager.base.error_exit = onFatalError;
    manager.base.output_message = silence;
    manager.message[0] = '\0';
    // Set before the first call that can fail, since onFatalError jumps here. The message is
    // copied out because manager ends with this function; both buffers hold JMSG_LENGTH_MAX bytes.
    if (setjmp(manager.jump)) {
        std::strcpy(message, manager.message);
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    // jpeg_set_defaults reads the input colour space, so it has to be set first; quality and
    // progression then adjust those defaults.
    info.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, options.quality, TRUE);
    if (options.progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    const std::size_t stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(components);
    while (info.next_scanline < info.image_height) {
        // libjpeg moves next_scanline on after each row, which both picks the row and ends the
        // loop. The cast is needed because its interface takes non-const rows.
        JSAMPROW row = const_cast<JSAMPROW>(pixels + stride * info.next_scanline);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

bool writeJpeg(const std::string& path, const unsigned char* pixels, int width, int height, int components,
               const JpegOptions& options, std::string* error) {
    if (!pixels) return fail(error, path + ": no pixels");
    // JPEG stores sizes in 16 bits.
    if (width <= 0 || height <= 0 || width > 65500 || height > 65500)
        return fail(error, path + ": bad image size " + std::to_string(width) + "x" + std::to_string(height));
    if (components != 1 && components != 3)
        return fail(error, path + ": " + std::to_string(components) + " components (1 or 3 expected)");
    if (options.quality < 1 || options.quality > 100)
        return fail(error, path + ": quality " + std::to_string(options.quality) + " outside 1..100");

    // Opening empties an existing file, so the argument checks come first and leave it untouched
    // when they fail.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return fail(error, path + ": " + std::strerror(errno));
    char message[JMSG_LENGTH_MAX] = "";
    bool encoded = encode(file, pixels, width, height, components, options, message);
    // Buffered data may reach the disk only now, so a full disk can show up here after a
    // successful encode.
    bool flushed = std::fflush(file) == 0 && !std::ferror(file);
    // Kept because fclose can overwrite errno.
    int flushErrno = errno;
    bool closed = std::fclose(file) == 0;
    if (encoded && flushed && closed) return true;
    // Only a regular file can be half written; a device such as /dev/full must stay.
    struct stat status;
    if (::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) std::remove(path.c_str());
    // The encoder's own message comes first, as it names the earliest failure.
    if (!encoded) return fail(error, path + ": " + message);
    return fail(error, path + ": " + std::strerror(flushed ? errno : flushErrno));
}
