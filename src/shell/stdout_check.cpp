#include "shell/stdout_check.h"

#include <cerrno>
#include <cstring>

int finishOutput(std::FILE* out) {
    const bool flushed = std::fflush(out) == 0;
    if (flushed && !std::ferror(out)) return 0;
    // A write that failed before the flush (a full buffer going out, or text longer than the
    // buffer) left its error number behind, and nothing has run since that could change it.
    const int error = errno;
    if (error != 0)
        std::fprintf(stderr, "halcyone: write error: %s\n", std::strerror(error));
    else
        std::fprintf(stderr, "halcyone: write error\n");
    return 1;
}
