/*
 * Hands each fuzz input to the loaders as a file on disk. The first call creates the file and
 * registers its removal at exit; later calls overwrite that same file, so the name and the suffix
 * of the first call stay for the whole process.
 */
#include "input_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {
std::string inputPath;

void removeInputFile() {
    if (!inputPath.empty()) unlink(inputPath.c_str());
}
}  // namespace

const std::string& writeInputFile(const std::uint8_t* data, std::size_t size, const char* suffix) {
    if (inputPath.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string name =
            std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/halcyone-fuzz-XXXXXX" + suffix;
        const int fd = mkstemps(&name[0], int(std::string(suffix).size()));
        if (fd < 0) {
            std::perror("halcyone fuzz: cannot create the input file");
            std::abort();
        }
        close(fd);
        inputPath = name;
        std::atexit(removeInputFile);
    }
    // O_TRUNC drops the previous input's tail when the new one is shorter.
    const int fd = open(inputPath.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0 || (size > 0 && write(fd, data, size) != ssize_t(size))) {
        std::perror("halcyone fuzz: cannot write the input file");
        std::abort();
    }
    close(fd);
    return inputPath;
}
