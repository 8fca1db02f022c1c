// make-icon DIR: writes the program's icon as DIR/NxN/apps/halcyone.png for the usual hicolor sizes,
// from the same drawing the window's icon comes from.
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "io/png_writer.h"
#include "platform/app_icon.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-icon DIR\n");
        return 2;
    }
    const std::string root = argv[1];
    mkdir(root.c_str(), 0755);
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const std::string side = std::to_string(size);
        std::string folder = root;
        for (const std::string& part : {side + "x" + side, std::string("apps")}) {
            folder += "/" + part;
            mkdir(folder.c_str(), 0755);
        }
        const std::vector<unsigned char> pixels = drawAppIcon(size);
        std::string error;
        if (!writePng(folder + "/halcyone.png", pixels.data(), size, size, false, &error)) {
            std::fprintf(stderr, "make-icon: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
