/*
 * Sets the lock taken by this process against shells that lock the same file with the flock tool.
 * A lock held on either side refuses the other, a release removes the file, and a file whose
 * holder was killed can be locked again. A symbolic link at the name is refused, with link and
 * target left as they were.
 */
#include "os/file_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "support/running_program.h"
#include "support/scratch_dir.h"

TEST(FileLock, OneHolderAtATimeAndNoneOnceItHasGone) {
    ScratchDir dir;
    const std::string path = dir.file("claim");
    FileLock first;
    ASSERT_TRUE(first.acquire(path));
    EXPECT_TRUE(fileExists(path));

    // Another process: refused while this one holds it.
    const std::string tryLock = "exec 9<>'" + path + "'; flock -n 9";
    // With -n, flock gives up at once with status 1 when the lock is held, so a refusal shows
    // without a wait.
    EXPECT_EQ(runProgram({"sh", "-c", tryLock}, 30000).status, 1);

    first.release();
    EXPECT_FALSE(fileExists(path));
    FileLock second;
    ASSERT_TRUE(second.acquire(path));
    second.release();

    // A holder that was killed leaves its file, which is taken over.
    RunningProgram holder;
    ASSERT_TRUE(holder.start({"sh", "-c", "exec 9<>'" + path + "'; flock -n 9 && echo held >&2 && exec sleep 300"}));
    // The word is printed only after flock has the lock, and exec keeps descriptor 9 open in the
    // very process that SIGKILL hits below.
    ASSERT_TRUE(holder.waitForStderr("held", 30000)) << holder.err();
    FileLock third;
    EXPECT_FALSE(third.acquire(path));
    EXPECT_EQ(errno, EWOULDBLOCK);
    holder.signal(SIGKILL);
    ASSERT_TRUE(holder.wait(30000));
    EXPECT_TRUE(fileExists(path));
    EXPECT_TRUE(third.acquire(path));
}

TEST(FileLock, ALinkAtTheNameIsNeverFollowed) {
    ScratchDir dir;
    { std::ofstream(dir.file("target")) << "keep"; }
    std::filesystem::create_symlink(dir.file("target"), dir.file("claim"));
    FileLock lock;
    EXPECT_FALSE(lock.acquire(dir.file("claim")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("claim")));
    EXPECT_EQ(readWholeFile(dir.file("target")), "keep");
}
