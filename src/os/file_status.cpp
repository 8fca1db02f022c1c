/*
 * Words the reason a path cannot be read as a file and compares two looks at a path, using only
 * the fields already filled in.
 */
#include "os/file_status.h"

#include <cstring>

std::string whyNotAFileToRead(const FileStatus& status) {
    switch (status.kind) {
        case FileKind::Regular: return "";
        case FileKind::Folder: return "it is a folder";
        case FileKind::Fifo: return "it is a named pipe (FIFO), not a file";
        case FileKind::Device: return "it is a device, not a file";
        case FileKind::Socket: return "it is a socket, not a file";
        case FileKind::DanglingLink: return "it is a link to a file that does not exist";
        case FileKind::Missing: return std::strerror(status.error);
        case FileKind::Link:
        case FileKind::Other: break;
    }
    return "it is not a regular file";
}

bool sameFile(const FileStatus& a, const FileStatus& b) {
    const bool aMissing = a.kind == FileKind::Missing, bMissing = b.kind == FileKind::Missing;
    // Two missing paths match even when their error numbers differ.
    if (aMissing || bMissing) return aMissing && bMissing;
    // Where the system gives no identity (0 on both sides), kind, size and time must tell files
    // apart.
    return a.kind == b.kind && a.size == b.size && a.identity == b.identity && a.modified == b.modified;
}
