// make-icon DIR: writes the program's icon as DIR/NxN/apps/halcyone.png for the usual hicolor sizes.
// make-icon --ico FILE: writes it as one Windows icon file (PNG images inside), for the program's
// resources. Both come from the same drawing the window's icon comes from.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "io/png_writer.h"
#include "platform/app_icon.h"

namespace {

bool writeIconPng(const std::string& path, int size) {
    const std::vector<unsigned char> pixels = drawAppIcon(size);
    std::string error;
    if (!writePng(path, pixels.data(), size, size, false, &error)) {
        std::fprintf(stderr, "make-icon: %s\n", error.c_str());
        return false;
    }
    return true;
}

int writeHicolorTree(const std::string& root) {
    mkdir(root.c_str(), 0755);
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const std::string side = std::to_string(size);
        std::string folder = root;
        for (const std::string& part : {side + "x" + side, std::string("apps")}) {
            folder += "/" + part;
            mkdir(folder.c_str(), 0755);
        }
        if (!writeIconPng(folder + "/halcyone.png", size)) return 1;
    }
    return 0;
}

void putLittleEndian(std::vector<unsigned char>* out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out->push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// An ICO file: a directory of entries, each image a complete PNG file (accepted since Windows Vista).
int writeIco(const std::string& path) {
    const int sizes[] = {16, 24, 32, 48, 64, 256};
    std::vector<std::vector<unsigned char>> images;
    for (int size : sizes) {
        const std::string scratch = path + ".part.png";
        if (!writeIconPng(scratch, size)) return 1;
        std::ifstream in(scratch, std::ios::binary);
        images.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        std::remove(scratch.c_str());
    }
    std::vector<unsigned char> file;
    putLittleEndian(&file, 0, 2);  // reserved
    putLittleEndian(&file, 1, 2);  // an icon, not a cursor
    putLittleEndian(&file, uint32_t(images.size()), 2);
    uint32_t offset = uint32_t(6 + 16 * images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        const int side = sizes[i] >= 256 ? 0 : sizes[i];  // 0 stands for 256
        file.push_back(static_cast<unsigned char>(side));
        file.push_back(static_cast<unsigned char>(side));
        putLittleEndian(&file, 0, 2);   // no palette, reserved
        putLittleEndian(&file, 1, 2);   // planes
        putLittleEndian(&file, 32, 2);  // bits per pixel
        putLittleEndian(&file, uint32_t(images[i].size()), 4);
        putLittleEndian(&file, offset, 4);
        offset += uint32_t(images[i].size());
    }
    for (const std::vector<unsigned char>& image : images) file.insert(file.end(), image.begin(), image.end());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    if (!out.flush()) {
        std::fprintf(stderr, "make-icon: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) != "--ico") return writeHicolorTree(argv[1]);
    if (argc == 3 && std::string(argv[1]) == "--ico") return writeIco(argv[2]);
    std::fprintf(stderr, "usage: make-icon DIR | make-icon --ico FILE\n");
    return 2;
}
