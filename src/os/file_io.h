#pragma once
// Files by descriptor, the same way on every system: always binary (no line-end translation, no
// end-of-file byte), never inherited by child programs. Failures return false or -1 with errno set,
// so that callers can word them with std::strerror(errno).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// Opens a regular file for reading. Checked again on the open descriptor, so that nothing swapped
// in at the path after a check is read; opening never blocks on a FIFO or a device. Returns the
// descriptor with the file's size in *size, or -1 with a one-line reason (see whyNotAFileToRead).
int openFileToRead(const std::string& path, std::int64_t* size, std::string* reason);

// Creates the file or empties an existing one, for writing.
int createFileToWrite(const std::string& path);
// Creates a file that did not exist: nothing already at the path (a link included) is opened,
// followed or truncated; errno EEXIST then.
int createNewFile(const std::string& path);
// The same as a C stream ("wb"), for libraries that write through one.
std::FILE* createFileStream(const std::string& path);
// A nameless file for scratch data, gone when closed. In TMPDIR.
int createScratchFile();

// Up to `count` bytes from the current position: the count read, 0 at the end, -1 on an error.
std::int64_t readSome(int fd, void* bytes, std::size_t count);
// Exactly `count` bytes at `offset`, or false (a shorter file: errno 0).
bool readAt(int fd, void* bytes, std::size_t count, std::int64_t offset);
// All of `count` bytes at the current position, or false (a full disk: ENOSPC).
bool writeAll(int fd, const void* bytes, std::size_t count);
// All of `count` bytes at `offset`, leaving the current position where it was.
bool writeAt(int fd, const void* bytes, std::size_t count, std::int64_t offset);
// The file's size now, or -1.
std::int64_t sizeOfFile(int fd);
bool seekTo(int fd, std::int64_t offset);
bool truncateFile(int fd, std::int64_t size);
// False when the system reports an error that only showed at closing (a delayed write failure).
bool closeFile(int fd);

// Renames `from` to `to`, replacing a file already there.
bool replaceFile(const std::string& from, const std::string& to);
