// The picture load path: a file decoded to RGBA with the demo's cap on its size. Warnings and
// refusals go to stderr, as in the demo (scripts/fuzz closes it: -close_fd_mask=2); only crashes,
// leaks, sanitizer reports, slow inputs and memory beyond the limits count.
#include <cstdint>
#include <cstdio>

#include "gfx/texture.h"
#include "input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = writeInputFile(data, size, ".jpg");
    JpegImage image;
    if (image.decode(path.c_str())) {
        // Every pixel of what decoded is read, so a short buffer would show.
        unsigned sum = 0;
        const std::size_t bytes = std::size_t(image.width()) * std::size_t(image.height()) * 4;
        for (std::size_t i = 0; i < bytes; ++i) sum += image.pixels()[i];
        if (sum == 1) std::fputc('.', stdout);
    }
    return 0;
}
