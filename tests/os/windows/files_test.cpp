// The file seam on Windows: kinds of paths, binary and non-inherited descriptors, positioned I/O,
// exclusive creation, replacing renames, nameless scratch files, and the user's settings folder.
#include <gtest/gtest.h>
#include <windows.h>

#include <io.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "os/file_io.h"
#include "os/file_status.h"
#include "os/settings_folder.h"
#include "seam_fixtures.h"
#include "shell/screen_saver_settings.h"

namespace {

// A failed ASSERT here leaves only this helper: the test counts as failed, but its caller carries
// on with the next line.
void writeText(const std::string& path, const std::string& text) {
    const int fd = createFileToWrite(path);
    ASSERT_GE(fd, 0) << path << ": " << std::strerror(errno);
    ASSERT_TRUE(writeAll(fd, text.data(), text.size()));
    ASSERT_TRUE(closeFile(fd));
}

// Inheritance belongs to the system handle beneath the C descriptor, so that handle is the one
// asked. A handle that cannot be queried counts as not inheritable.
bool inheritable(int fd) {
    DWORD flags = 0;
    return GetHandleInformation(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), &flags) &&
           (flags & HANDLE_FLAG_INHERIT) != 0;
}

}  // namespace

// One table drives both status calls and the open, so the reason worked out from a status and the
// one given by opening must be the same text. No row is a symbolic link, hence the two status
// calls must agree on the kind.
TEST(WindowsFileStatus, TellsWhatStandsAtAPathAndWhyItIsNoFileToRead) {
    ScratchFolder dir;
    // With an empty path, file("text") would give "\text", which lies at the root of the current
    // drive.
    ASSERT_FALSE(dir.path().empty());
    writeText(dir.file("text"), "hello world");
    ASSERT_TRUE(CreateDirectoryW(wide(dir.file("folder")).c_str(), nullptr));
    const char* const noSuchFile = std::strerror(ENOENT);
    const struct {
        std::string path;
        FileKind kind;
        const char* why;
    } cases[] = {
        {dir.file("text"), FileKind::Regular, ""},
        {dir.path() + "/text", FileKind::Regular, ""},
        {dir.file("folder"), FileKind::Folder, "it is a folder"},
        {"C:\\", FileKind::Folder, "it is a folder"},
        {"\\\\?\\C:\\windows", FileKind::Folder, "it is a folder"},
        {dir.file("missing"), FileKind::Missing, noSuchFile},
        {dir.file("missing\\deeper"), FileKind::Missing, noSuchFile},
        // The DOS device names stand in every folder, with any case.
        {"NUL", FileKind::Device, "it is a device, not a file"},
        {"con", FileKind::Device, "it is a device, not a file"},
        {dir.file("nul"), FileKind::Device, "it is a device, not a file"},
        {"CONOUT$", FileKind::Device, "it is a device, not a file"},
        {"\\\\.\\C:", FileKind::Device, "it is a device, not a file"},
        {"\\\\.\\pipe\\halcyone-no-such-pipe", FileKind::Fifo, "it is a named pipe (FIFO), not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const FileStatus followed = fileStatus(c.path);
        EXPECT_EQ(followed.kind, c.kind);
        EXPECT_EQ(ownFileStatus(c.path).kind, c.kind);
        EXPECT_EQ(whyNotAFileToRead(followed), c.why);
        // Both regular rows name the same file, once with a forward slash; "hello world" is 11
        // bytes.
        if (c.kind == FileKind::Regular) {
            EXPECT_EQ(followed.size, 11);
        }
        // The row below a missing folder must give ENOENT too, although Windows has a separate
        // error code for a path whose folder is missing.
        if (c.kind == FileKind::Missing) {
            EXPECT_EQ(followed.error, ENOENT);
        }
        // Opening says the same, and never waits on a device or a pipe.
        std::int64_t size = -1;
        std::string reason;
        const int fd = openFileToRead(c.path, &size, &reason);
        EXPECT_EQ(fd >= 0, c.kind == FileKind::Regular);
        EXPECT_EQ(reason, c.why);
        if (fd >= 0) {
            EXPECT_EQ(size, 11);
            EXPECT_FALSE(inheritable(fd)) << "a child would hold the file open";
            closeFile(fd);
        }
    }
}

// Looking at the link itself, looking through it and creating at its path are told apart here,
// first for a link with a target, then for one without. Creation must fail on both and leave the
// target's bytes alone.
TEST(WindowsFileStatus, SymbolicLinksAreLinksAndThoseToNothingAreNeverFollowed) {
    ScratchFolder dir;
    ASSERT_FALSE(dir.path().empty());
    writeText(dir.file("target"), "precious");
    const DWORD unprivileged = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE (developer mode)
    for (const char* name : {"link", "dangling"}) {
        const std::wstring at = wide(dir.file(name));
        // Relative targets are resolved from the folder the link stands in: "link" reaches the
        // file written above, "dangling" a neighbour that is never made.
        const std::wstring to = std::string(name) == "link" ? L"target" : L"nothing";
        // Systems that do not know the unprivileged flag refuse the whole call, so a second try
        // goes without it and succeeds where the process holds the privilege.
        if (!CreateSymbolicLinkW(at.c_str(), to.c_str(), unprivileged) &&
            !CreateSymbolicLinkW(at.c_str(), to.c_str(), 0))
            GTEST_SKIP() << "cannot make symbolic links here (error " << GetLastError()
                         << "): Windows makes them in developer mode or with the privilege only";
        // wine 8 says it made the link and leaves nothing at the path.
        const DWORD attributes = GetFileAttributesW(at.c_str());
        // INVALID_FILE_ATTRIBUTES has every bit set, the reparse bit included, so it must be ruled
        // out first or a missing path would pass for a link.
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
            GTEST_SKIP() << "the system reported a symbolic link made, but none is there"
                         << (runningUnderWine() ? " (wine makes none)" : "");
    }
    EXPECT_EQ(ownFileStatus(dir.file("link")).kind, FileKind::Link);
    EXPECT_EQ(fileStatus(dir.file("link")).kind, FileKind::Regular);
    EXPECT_EQ(fileStatus(dir.file("link")).size, 8);
    EXPECT_EQ(readWholeFile(dir.file("link")), "precious");

    EXPECT_EQ(ownFileStatus(dir.file("dangling")).kind, FileKind::Link);
    EXPECT_EQ(fileStatus(dir.file("dangling")).kind, FileKind::DanglingLink);
    EXPECT_EQ(readWholeFile(dir.file("dangling")), "<it is a link to a file that does not exist>");
    // Cleared so that the EEXIST below can only come from this call and not from an earlier one.
    errno = 0;
    EXPECT_EQ(createNewFile(dir.file("dangling")), -1);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(fileStatus(dir.file("nothing")).kind, FileKind::Missing) << "the link was followed";
    errno = 0;
    EXPECT_EQ(createNewFile(dir.file("link")), -1);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(readWholeFile(dir.file("target")), "precious");
}

TEST(WindowsFileIo, PositionedReadsAndWritesLeaveThePositionWhereItWas) {
    ScratchFolder dir;
    const std::string path = dir.file("data");
    const int fd = createNewFile(path);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    ASSERT_TRUE(writeAll(fd, "hello\nworld", 11));
    ASSERT_TRUE(seekTo(fd, 2));
    // Offset 8 is the "r" of "world" (the line end is 5, "w" is 6), so "rl" becomes "XY" and the
    // second line reads "woXYd".
    ASSERT_TRUE(writeAt(fd, "XY", 2, 8));
    ASSERT_TRUE(writeAll(fd, "ZZ", 2)) << "lands at 2, where the position was left";
    // Both writes fell inside the 11 bytes already there, so the file must not have grown.
    EXPECT_EQ(sizeOfFile(fd), 11);
    ASSERT_TRUE(closeFile(fd));
    EXPECT_EQ(readWholeFile(path), "heZZo\nwoXYd");

    std::int64_t size = 0;
    std::string reason;
    const int in = openFileToRead(path, &size, &reason);
    ASSERT_GE(in, 0) << reason;
    char bytes[16] = {};
    // Bytes 7 to 10 are the last four of the file, a read that ends exactly at its end.
    EXPECT_TRUE(readAt(in, bytes, 4, 7));
    EXPECT_EQ(std::string(bytes, 4), "oXYd");
    EXPECT_EQ(readSome(in, bytes, 4), 4) << "readAt moved the position";
    EXPECT_EQ(std::string(bytes, 4), "heZZ");
    // A real error is put in errno beforehand, so the zero found afterwards must have been set by
    // readAt. That zero is how a caller tells a file that is too short from a read that failed.
    errno = EIO;
    EXPECT_FALSE(readAt(in, bytes, 4, 9)) << "two bytes are left there";
    EXPECT_EQ(errno, 0) << "a short file is no error";
    // Four of the 11 bytes were read in sequence, so 7 are left for a request of 16; the next read
    // gives 0, the end of the file.
    EXPECT_EQ(readSome(in, bytes, sizeof bytes), 7);
    EXPECT_EQ(readSome(in, bytes, sizeof bytes), 0);
    EXPECT_TRUE(closeFile(in));
}

// The literal is split after \x1a because the "d" is a hex digit and would join the escape. Its
// length is passed because the zero byte would otherwise end the string at 8 of its 10 bytes.
TEST(WindowsFileIo, DescriptorsAreBinaryAndTruncationPadsWithZeros) {
    ScratchFolder dir;
    // Line ends and the old end-of-file byte go through untouched, both ways.
    const std::string bytes(
        "a\nb\r\nc\x1a"
        "d\0e",
        10);
    writeText(dir.file("binary"), bytes);
    EXPECT_EQ(readWholeFile(dir.file("binary")), bytes);
    std::FILE* stream = createFileStream(dir.file("stream"));
    ASSERT_NE(stream, nullptr);
    EXPECT_FALSE(inheritable(_fileno(stream)));
    std::fputs("a\nb\n", stream);
    std::fclose(stream);
    // A stream in text mode would have written "\r\n" for each line end, and the binary read would
    // show it.
    EXPECT_EQ(readWholeFile(dir.file("stream")), "a\nb\n");

    int fd = createFileToWrite(dir.file("binary"));
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(inheritable(fd)) << "a child would hold the file open";
    EXPECT_EQ(sizeOfFile(fd), 0) << "an existing file is emptied";
    ASSERT_TRUE(writeAll(fd, "0123456789", 10));
    EXPECT_TRUE(truncateFile(fd, 5));
    EXPECT_EQ(sizeOfFile(fd), 5);
    // Growing from 5 to 8 must add three zero bytes, not bring back the "567" that was cut off.
    EXPECT_TRUE(truncateFile(fd, 8));
    EXPECT_EQ(sizeOfFile(fd), 8);
    ASSERT_TRUE(closeFile(fd));
    EXPECT_EQ(readWholeFile(dir.file("binary")), std::string("01234\0\0\0", 8));

    // Open files can be deleted, as a file being written can be on other systems.
    fd = createFileToWrite(dir.file("binary"));
    ASSERT_GE(fd, 0);
    // Windows deletes a file that is still open only if each handle to it was opened with delete
    // sharing, so this checks how createFileToWrite opens.
    EXPECT_TRUE(DeleteFileW(wide(dir.file("binary")).c_str())) << "error " << GetLastError();
    // The name may stay until the last handle is closed, so the path is looked at only after this.
    closeFile(fd);
    EXPECT_EQ(fileStatus(dir.file("binary")).kind, FileKind::Missing);
}

TEST(WindowsFileIo, NewFilesNeverOpenWhatIsThereAndRenamesReplace) {
    ScratchFolder dir;
    writeText(dir.file("target"), "precious");
    errno = 0;
    EXPECT_EQ(createNewFile(dir.file("target")), -1);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(readWholeFile(dir.file("target")), "precious");

    writeText(dir.file("fresh"), "new");
    // A plain rename on Windows fails when the new name is taken; this one has to replace the
    // file.
    ASSERT_TRUE(replaceFile(dir.file("fresh"), dir.file("target"))) << std::strerror(errno);
    EXPECT_EQ(readWholeFile(dir.file("target")), "new");
    EXPECT_EQ(fileStatus(dir.file("fresh")).kind, FileKind::Missing);
    errno = 0;
    // The first rename moved "fresh" away, so there is no source now, and the failure must leave
    // the target as it was.
    EXPECT_FALSE(replaceFile(dir.file("fresh"), dir.file("target")));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(readWholeFile(dir.file("target")), "new");
}

TEST(WindowsFileIo, ScratchFilesStayInTheTempFolderAndGoWhenClosed) {
    ScratchFolder dir;
    wchar_t saved[MAX_PATH + 1] = {};
    const bool hadTmp = GetEnvironmentVariableW(L"TMP", saved, MAX_PATH + 1) > 0;
    // TMP is changed around the one call only and put back before the first ASSERT, so a failure
    // cannot leave later tests with a temp folder that is gone.
    SetEnvironmentVariableW(L"TMP", wide(dir.path()).c_str());
    const int fd = createScratchFile();
    // A null value removes the variable, for the case where none was read before.
    SetEnvironmentVariableW(L"TMP", hadTmp ? saved : nullptr);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    EXPECT_FALSE(inheritable(fd));
    ASSERT_TRUE(writeAll(fd, "scratch\n", 8));
    EXPECT_EQ(textOf(fd), "scratch\n");

    // The one file in the folder while it is open; none once it is closed.
    WIN32_FIND_DATAW entry;
    const std::wstring pattern = wide(dir.file("*.tmp"));
    HANDLE search = FindFirstFileW(pattern.c_str(), &entry);
    EXPECT_NE(search, INVALID_HANDLE_VALUE) << "the scratch file is not in TMP";
    // An open search keeps hold of the folder, which ScratchFolder has to remove at the end.
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
    EXPECT_TRUE(closeFile(fd));
    search = FindFirstFileW(pattern.c_str(), &entry);
    EXPECT_EQ(search, INVALID_HANDLE_VALUE) << "the scratch file outlived its descriptor";
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
}

TEST(WindowsSettingsFolder, MakesTheFoldersAndKeepsTheSaverSettingsThere) {
    ScratchFolder dir;
    const std::string folder = dir.file("Roaming") + "\\Halcyone";
    // Neither "Roaming" nor "Halcyone" exists yet, so one call has to make both levels.
    ASSERT_TRUE(makeFolders(folder)) << std::strerror(errno);
    EXPECT_TRUE(makeFolders(folder));  // there already
    writeText(dir.file("file"), "x");
    errno = 0;
    // The path is taken, but by a file: that must not pass for a folder already there.
    EXPECT_FALSE(makeFolders(dir.file("file")));
    EXPECT_EQ(errno, ENOTDIR);

    // Saved twice: the second replaces the first in place (a rename onto a taken name).
    const std::string ini = folder + "\\screensaver.ini";
    std::string error;
    ASSERT_TRUE(saveScreenSaverSettings(ini, ScreenSaverSettings{true, 0, 20}, &error)) << error;
    ASSERT_TRUE(saveScreenSaverSettings(ini, ScreenSaverSettings{false, 2, 60}, &error)) << error;
    // The bytes are compared untranslated, so the "\r\n" line ends must be in the file itself.
    // Nothing of the first save (sound on, 0, 20) may remain.
    EXPECT_EQ(readWholeFile(ini), "[Halcyone]\r\nsound=0\r\nfsaa=2\r\nmax-fps=60\r\n");
    std::string warning;
    EXPECT_EQ(loadScreenSaverSettings(ini, &warning), (ScreenSaverSettings{false, 2, 60}));
    EXPECT_EQ(warning, "");

    // Kept where the user's roaming profile is.
    const std::string file = userSettingsFile("screensaver.ini");
    // Only the end of the path is checked, as what comes before it differs from user to user.
    EXPECT_NE(file.find("\\Halcyone\\screensaver.ini"), std::string::npos) << file;
}
