/*
 * Exercises StagedPath on real files: output is prepared under a temporary name and takes its
 * final name only through commit(). A staging owns its temporary until it is committed, kept,
 * discarded or moved from, and its destructor removes whatever it still owns. The tests therefore
 * look at the disk after each way of ending, including failed commits, and check that files which
 * were there before stay untouched.
 */
#include "io/staged_path.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "os/file_io.h"
#include "support/running_program.h"
#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

// A temporary of the given kind with something in it, as a writer leaves it before the commit.
void makeTemporary(const std::string& temporary, StagedPath::Kind kind) {
    // The folder gets a file inside, so removing it later has to remove its contents too. Each
    // unnamed stream closes at the end of its statement, so the text is on disk before the staging
    // looks at it.
    if (kind == StagedPath::Kind::Folder) {
        fs::create_directories(temporary);
        std::ofstream(temporary + "/inside") << "finished";
    } else {
        std::ofstream(temporary) << "finished";
    }
}

}  // namespace

TEST(StagedPath, ACommitThatFailsRemovesTheTemporaryAndKeepsTheRenameReason) {
    ScratchDir dir;
    std::ofstream(dir.file("mine")) << "the user's";
    fs::create_directories(dir.file("full"));
    // The file inside makes the folder non-empty, which is what stops a rename from replacing it.
    std::ofstream(dir.file("full/kept")) << "the user's";
    struct Case {
        const char* what;
        StagedPath::Kind kind;
        std::string path;
        bool made;  // whether the temporary was written at all
        int expectedErrno;
    };
    // The expected values are the errors rename gives on Linux for each combination of source and
    // destination.
    const Case cases[] = {
        {"a file into a missing folder", StagedPath::Kind::File, dir.file("missing/out"), true, ENOENT},
        {"a file over a folder", StagedPath::Kind::File, dir.file("full"), true, EISDIR},
        {"a folder over a file", StagedPath::Kind::Folder, dir.file("mine"), true, ENOTDIR},
        {"a folder over a folder that holds something", StagedPath::Kind::Folder, dir.file("full"), true, ENOTEMPTY},
        {"a temporary never written", StagedPath::Kind::File, dir.file("out"), false, ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share this name, which works because each failed commit clears it for the next
        // one.
        const std::string temporary = dir.file("staged.tmp");
        if (c.made) makeTemporary(temporary, c.kind);
        StagedPath staged(c.path, temporary, c.kind);
        // Reset after the setup, so that a value left by an earlier call cannot pass for the
        // commit's reason.
        errno = 0;
        EXPECT_FALSE(staged.commit());
        // Removing the temporary comes after the failed rename and must not overwrite errno, or
        // the caller would report the wrong cause.
        EXPECT_EQ(errno, c.expectedErrno) << std::strerror(errno);
        EXPECT_FALSE(fileExists(temporary));
        // An empty name shows that the staging has let go of the temporary, even though the commit
        // failed.
        EXPECT_TRUE(staged.temporary().empty());
    }
    // What was there before is as it was.
    EXPECT_EQ(readWholeFile(dir.file("mine")), "the user's");
    EXPECT_EQ(readWholeFile(dir.file("full/kept")), "the user's");
    EXPECT_FALSE(fileExists(dir.file("out")));
    // A commit does not create the parent folder of its destination.
    EXPECT_FALSE(fileExists(dir.file("missing")));
}

TEST(StagedPath, OnlyACommitGivesTheNameAndOnlyKeepLeavesTheTemporary) {
    ScratchDir dir;
    enum class End { Commit, Keep, Discard, Destroy };
    const struct {
        const char* what;
        StagedPath::Kind kind;
        End end;
        // What must exist once the staging has been destroyed, under the final name and under the
        // temporary one.
        bool atPath, atTemporary;
    } cases[] = {
        {"committed file", StagedPath::Kind::File, End::Commit, true, false},
        {"committed folder", StagedPath::Kind::Folder, End::Commit, true, false},
        {"kept file", StagedPath::Kind::File, End::Keep, false, true},
        {"discarded folder", StagedPath::Kind::Folder, End::Discard, false, false},
        {"file never committed", StagedPath::Kind::File, End::Destroy, false, false},
        {"folder never committed", StagedPath::Kind::Folder, End::Destroy, false, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own pair of names, since a committed or kept output stays in the
        // folder.
        const std::string path = dir.file("out" + std::to_string(n)), temporary = dir.file("tmp" + std::to_string(n));
        ++n;
        makeTemporary(temporary, c.kind);
        {
            // The staging dies at the end of this block, so the checks below also see what its
            // destructor did. End::Destroy takes none of the branches and relies on that alone.
            StagedPath staged(path, temporary, c.kind);
            if (c.end == End::Commit) {
                EXPECT_TRUE(staged.commit()) << std::strerror(errno);
            } else if (c.end == End::Keep) {
                // keep() hands the name back and gives up ownership, so the destructor leaves the
                // file alone.
                EXPECT_EQ(staged.keep(), temporary);
            } else if (c.end == End::Discard) {
                staged.discard();
            }
        }
        EXPECT_EQ(fileExists(path), c.atPath);
        EXPECT_EQ(fileExists(temporary), c.atTemporary);
    }
}

TEST(StagedPath, AMovedStagingRemovesTheTemporaryOnce) {
    ScratchDir dir;
    const std::string temporary = StagedPath::temporaryFor(dir.file("out"));
    EXPECT_EQ(temporary, dir.file("out.tmp"));
    makeTemporary(temporary, StagedPath::Kind::File);
    StagedPath target;
    {
        StagedPath source(dir.file("out"), temporary);
        // The source is destroyed right after this. If it still owned the temporary, it would
        // delete the file that the target has yet to commit.
        target = std::move(source);
    }
    EXPECT_TRUE(fileExists(temporary)) << "the moved-from staging removed it";
    EXPECT_TRUE(target.commit());
    EXPECT_EQ(readWholeFile(dir.file("out")), "finished");
}

TEST(StagedPath, ATemporaryIsAlwaysANewFileOfItsOwn) {
    ScratchDir dir;
    const std::string path = dir.file("out");
    std::ofstream(dir.file("victim")) << "untouched";
    // What may already stand at the temporary's name: a leftover, or a link planted there.
    std::ofstream(StagedPath::temporaryFor(path)) << "leftover";
    // Opening this link for writing in the usual way would truncate the victim it points to.
    std::filesystem::create_symlink(dir.file("victim"), StagedPath::temporaryFor(path, 1));
    // This link points to nothing, so a plain existence check that follows links would call the
    // name free, and opening it could create the target.
    std::filesystem::create_symlink(dir.file("nowhere"), StagedPath::temporaryFor(path, 2));

    StagedPath staged;
    // out.tmp, out.1.tmp and out.2.tmp are all taken, so the first free name is number 3. The
    // caller gets the descriptor and has to write and close it itself.
    const int fd = staged.createTemporary(path);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    EXPECT_EQ(staged.temporary(), StagedPath::temporaryFor(path, 3));
    EXPECT_EQ(StagedPath::temporaryFor(path, 3), dir.file("out.3.tmp"));
    ASSERT_TRUE(writeAll(fd, "new", 3));
    ASSERT_TRUE(closeFile(fd));
    ASSERT_TRUE(staged.commit());
    EXPECT_EQ(readWholeFile(path), "new");
    EXPECT_EQ(readWholeFile(dir.file("victim")), "untouched");
    // Names that were passed over are neither reused nor cleaned up, even after a successful
    // commit.
    EXPECT_EQ(readWholeFile(StagedPath::temporaryFor(path)), "leftover");
    EXPECT_TRUE(std::filesystem::is_symlink(StagedPath::temporaryFor(path, 1)));
    EXPECT_TRUE(std::filesystem::is_symlink(StagedPath::temporaryFor(path, 2)));
    EXPECT_FALSE(fileExists(dir.file("nowhere")));
}
