#pragma once
// What stands at a path, told without opening it: opening a FIFO or a device for reading can block
// forever, and the messages say what the user gave instead of a file.
#include <cstdint>
#include <string>

enum class FileKind { Missing, Regular, Folder, Fifo, Device, Socket, Link, DanglingLink, Other };

struct FileStatus {
    FileKind kind = FileKind::Missing;
    std::int64_t size = 0;  // regular files only
    int error = 0;          // the system's error number when the path could not be looked at
    // What tells this file from another one put at the same name later: the system's number for
    // it (0 where the system does not say) and the time it was last written, in the system's own
    // units. Only compared, by sameFile.
    std::uint64_t identity = 0;
    std::int64_t modified = 0;
};

// Whether two looks at a name found the same thing there, unchanged: both nothing, or the same
// kind of thing with the same identity, size and time of writing.
bool sameFile(const FileStatus& a, const FileStatus& b);

// What the path leads to, links followed. A link to nothing is a DanglingLink; any other failure is
// Missing with the error number in `error`.
FileStatus fileStatus(const std::string& path);

// What stands at the path itself: a link is a Link, whatever it points to.
FileStatus ownFileStatus(const std::string& path);

// Why a file to be read is not one, in words for a message: "it is a folder", "it is a named pipe
// (FIFO), not a file", the system's text for a path that cannot be looked at; empty for a regular
// file.
std::string whyNotAFileToRead(const FileStatus& status);
