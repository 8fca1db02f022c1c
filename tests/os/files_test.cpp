/*
 * Runs the file functions on real files, folders, FIFOs and links in a scratch folder of each
 * test's own. The status tests compare what a path leads to with what stands at the path itself,
 * and the reason given when it cannot be read as a file. The I/O tests then follow descriptors
 * through opening, reading, writing, truncating and renaming, and read the result back by name, so
 * that what is checked is what reached the file.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>

#include "os/file_io.h"
#include "os/file_status.h"
#include "support/running_program.h"
#include "support/scratch_dir.h"

namespace {

// A failed assertion returns only from this helper: the calling test goes on without the file.
void writeText(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

}  // namespace

TEST(FileStatus, TellsWhatStandsAtAPathAndWhyItIsNoFileToRead) {
    ScratchDir dir;
    writeText(dir.file("file"), "12345");
    ASSERT_EQ(mkdir(dir.file("folder").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0644), 0);
    // The target is relative, so it is looked up in the folder that holds the link, not in the
    // working folder.
    ASSERT_EQ(symlink("file", dir.file("link").c_str()), 0);
    ASSERT_EQ(symlink("nothing", dir.file("dangling").c_str()), 0);
    const struct {
        std::string path;
        // The kind after following links, then the kind of the entry itself; the two differ only
        // for the two links.
        FileKind followed;
        FileKind own;
        const char* why;
    } cases[] = {
        {dir.file("file"), FileKind::Regular, FileKind::Regular, ""},
        {dir.file("folder"), FileKind::Folder, FileKind::Folder, "it is a folder"},
        {dir.file("fifo"), FileKind::Fifo, FileKind::Fifo, "it is a named pipe (FIFO), not a file"},
        {"/dev/null", FileKind::Device, FileKind::Device, "it is a device, not a file"},
        {dir.file("link"), FileKind::Regular, FileKind::Link, ""},
        {dir.file("dangling"), FileKind::DanglingLink, FileKind::Link, "it is a link to a file that does not exist"},
        {dir.file("missing"), FileKind::Missing, FileKind::Missing, "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const FileStatus followed = fileStatus(c.path);
        EXPECT_EQ(followed.kind, c.followed);
        EXPECT_EQ(ownFileStatus(c.path).kind, c.own);
        EXPECT_EQ(whyNotAFileToRead(followed), c.why);
        if (c.followed == FileKind::Regular) {
            EXPECT_EQ(followed.size, 5);
        }
    }
}

TEST(FileIo, OpensOnlyRegularFilesToReadAndNeverWaitsOnAFifo) {
    ScratchDir dir;
    writeText(dir.file("song"), "abcdef");
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0644), 0);
    std::int64_t size = -1;
    std::string reason;
    // A FIFO with no writer would block an open() for reading for ever.
    EXPECT_EQ(openFileToRead(dir.file("fifo"), &size, &reason), -1);
    EXPECT_EQ(reason, "it is a named pipe (FIFO), not a file");
    const int fd = openFileToRead(dir.file("song"), &size, &reason);
    ASSERT_GE(fd, 0) << reason;
    EXPECT_EQ(size, 6);
    char bytes[8] = {};
    EXPECT_EQ(readSome(fd, bytes, sizeof bytes), 6);
    EXPECT_EQ(std::string(bytes, 6), "abcdef");
    // Reads 2 bytes from offset 4 of "abcdef", although the read before has already reached the
    // end of the file.
    EXPECT_TRUE(readAt(fd, bytes, 2, 4));
    EXPECT_EQ(std::string(bytes, 2), "ef");
    // Offsets 4 to 7 are asked for and the file ends after 5: a partial read counts as a failure.
    EXPECT_FALSE(readAt(fd, bytes, 4, 4)) << "only two bytes are left there";
    EXPECT_TRUE(closeFile(fd));
}

TEST(FileIo, PositionedWritesAndTruncationLeaveTheRestInPlace) {
    ScratchDir dir;
    const int fd = createFileToWrite(dir.file("out"));
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(writeAll(fd, "0123456789", 10));
    // The file goes from "0123456789" to "AB23456789" here. The next write lands at offset 10 and
    // makes 11 bytes, and cutting to 4 leaves "AB23". Had the positioned write moved the position,
    // the "x" would have replaced the "2".
    ASSERT_TRUE(writeAt(fd, "AB", 2, 0));
    ASSERT_TRUE(writeAll(fd, "x", 1)) << "the position stays at the end";
    EXPECT_EQ(sizeOfFile(fd), 11);
    ASSERT_TRUE(truncateFile(fd, 4));
    EXPECT_TRUE(closeFile(fd));
    EXPECT_EQ(readWholeFile(dir.file("out")), "AB23");
}

TEST(FileIo, NewFilesNeverOpenWhatIsThereAndRenamesReplace) {
    ScratchDir dir;
    writeText(dir.file("target"), "precious");
    ASSERT_EQ(symlink(dir.file("target").c_str(), dir.file("planted").c_str()), 0);
    for (const char* name : {"target", "planted"}) {
        SCOPED_TRACE(name);
        // Cleared so that EEXIST can only come from the call below, not from the round before.
        errno = 0;
        EXPECT_EQ(createNewFile(dir.file(name)), -1);
        EXPECT_EQ(errno, EEXIST);
    }
    EXPECT_EQ(readWholeFile(dir.file("target")), "precious") << "a planted link is never followed";

    const int fd = createNewFile(dir.file("fresh"));
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(writeAll(fd, "new", 3));
    ASSERT_TRUE(closeFile(fd));
    ASSERT_TRUE(replaceFile(dir.file("fresh"), dir.file("target")));
    EXPECT_EQ(readWholeFile(dir.file("target")), "new");
    EXPECT_EQ(fileStatus(dir.file("fresh")).kind, FileKind::Missing);
}

TEST(FileIo, ScratchFilesHaveNoNameAndStayInTmpdir) {
    ScratchDir dir;
    const char* before = std::getenv("TMPDIR");
    // A copy, since the setenv() below may invalidate the text that getenv() pointed to.
    const std::string saved = before != nullptr ? before : "";
    setenv("TMPDIR", dir.path().c_str(), 1);
    const int fd = createScratchFile();
    // TMPDIR is put back before the first assertion, which would otherwise leave the test early
    // with the whole process still pointed at the scratch folder.
    if (before != nullptr)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(writeAll(fd, "log line\n", 9));
    char text[9];
    EXPECT_TRUE(readAt(fd, text, 9, 0));
    EXPECT_TRUE(closeFile(fd));
    // rmdir() succeeds only on an empty folder, which proves that the scratch file left no name
    // there. The folder is then made again because dir still stands for that path.
    EXPECT_EQ(rmdir(dir.path().c_str()), 0) << "nothing was left in TMPDIR";
    mkdir(dir.path().c_str(), 0700);
}
