#include "io/png_writer.h"

// The browser build has no libpng (its zlib would come from an emscripten port, which downloads
// it): a still frame is shown on the page's canvas instead of being written.
bool writePng(const std::string& path, const unsigned char*, int, int, bool, std::string* error) {
    *error = "cannot write " + path + ": PNG frames are not written in a browser";
    return false;
}
