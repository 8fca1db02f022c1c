#include "os/child_process.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support/running_program.h"
#include "support/scratch_dir.h"

namespace {

// The argument by which a shell script reads extra input i: "<&N" or "<PATH".
std::string redirectFrom(const ChildInputName& name) {
    return name.path.empty() ? "<&" + std::to_string(name.descriptor) : "<'" + name.path + "'";
}

// Whether process `pid` is gone (or only waits to be collected by whoever adopted it).
bool gone(pid_t pid) {
    if (::kill(pid, 0) != 0) return true;
    const std::string stat = readWholeFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    return close != std::string::npos && stat.size() > close + 2 && stat[close + 2] == 'Z';
}

// Waits up to timeoutMs for the pid a child wrote to `path`, then for that process to be gone.
bool goneWithin(const std::string& path, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    pid_t pid = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (pid == 0) pid = pid_t(std::atol(readWholeFile(path).c_str()));
        if (pid > 0 && gone(pid)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Waits up to timeoutMs for a file to hold something.
bool written(const std::string& path, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (!readWholeFile(path).empty()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

}  // namespace

TEST(ChildProcess, FeedsEachInputAndTellsHowTheChildEnded) {
    ScratchDir dir;
    ChildProcess child;
    ASSERT_TRUE(child.makeInputs(2));
    const std::string script = "cat > '" + dir.file("zero") + "'; cat " + redirectFrom(child.inputName(1)) + " > '" +
                               dir.file("one") + "'; echo done >&2; exit 3";
    ASSERT_EQ(child.start({"sh", "-c", script}), 0);
    EXPECT_TRUE(child.running());
    for (const auto& input : {std::make_pair(0, std::string("pictures")), std::make_pair(1, std::string("sound"))}) {
        std::vector<bool> ready;
        std::vector<bool> wanted(2, false);
        wanted[size_t(input.first)] = true;
        ASSERT_EQ(child.waitForInputs(wanted, &ready, 10000), 1);
        EXPECT_TRUE(ready[size_t(input.first)]);
        EXPECT_EQ(child.writeSome(input.first, input.second.data(), input.second.size()),
                  std::int64_t(input.second.size()));
        child.closeInput(input.first);
    }
    int code = 0;
    std::string how;
    ASSERT_TRUE(child.wait(10000, &code, &how));
    EXPECT_FALSE(child.running());
    EXPECT_EQ(code, 3);
    EXPECT_EQ(how, "exit status 3");
    EXPECT_EQ(readWholeFile(dir.file("zero")), "pictures");
    EXPECT_EQ(readWholeFile(dir.file("one")), "sound");
    EXPECT_EQ(child.errorTail(), "done\n");
}

TEST(ChildProcess, AChildThatReadsNothingStallsItsInputAndAGoneOneBreaksIt) {
    ChildProcess child;
    ASSERT_TRUE(child.makeInputs(1));
    ASSERT_EQ(child.start({"sleep", "30"}), 0);
    // Fill the pipe: once it takes nothing more, waiting for it ends at the time-out.
    const std::vector<char> block(65536, 'x');
    std::int64_t taken = 0;
    for (int i = 0; i < 1000 && (taken = child.writeSome(0, block.data(), block.size())) > 0; ++i) {
    }
    EXPECT_EQ(taken, 0);
    std::vector<bool> ready;
    EXPECT_EQ(child.waitForInputs({true}, &ready, 50), 0);

    int code = 0;
    std::string how;
    EXPECT_FALSE(child.wait(50, &code, &how));
    child.kill();
    EXPECT_FALSE(child.running());
    // Its reader has gone: the input says so instead of this process being signalled.
    ASSERT_EQ(child.waitForInputs({true}, &ready, 10000), 1);
    errno = 0;
    EXPECT_EQ(child.writeSome(0, block.data(), block.size()), -1);
    EXPECT_EQ(errno, EPIPE);
}

TEST(ChildProcess, AProgramThatIsNotThereIsNamedAsSuch) {
    ChildProcess child;
    ASSERT_TRUE(child.makeInputs(1));
    EXPECT_EQ(child.start({"halcyone-no-such-program"}), ENOENT);
    EXPECT_FALSE(child.running());
}

TEST(ChildProcess, TerminateAsksTheChildToEnd) {
    ChildProcess child;
    ASSERT_TRUE(child.makeInputs(1));
    ASSERT_EQ(child.start({"sleep", "30"}), 0);
    child.terminate();
    int code = 0;
    std::string how;
    ASSERT_TRUE(child.wait(10000, &code, &how));
    EXPECT_EQ(code, -1);
    EXPECT_EQ(how, "Terminated");
}

TEST(ChildProcess, KeepsOnlyTheLastOfAnEndlessErrorOutput) {
    // 8 MB on standard error, far more than a pipe holds: the child must never wait on it, and
    // only its last lines are kept.
    ChildProcess child;
    ASSERT_TRUE(child.makeInputs(1));
    ASSERT_EQ(child.start({"sh", "-c", "head -c 8000000 /dev/zero | tr '\\0' x >&2; echo; echo 'the last word' >&2"}),
              0);
    int code = 0;
    std::string how;
    ASSERT_TRUE(child.wait(60000, &code, &how));
    EXPECT_EQ(code, 0);
    const std::string tail = child.errorTail();
    EXPECT_LE(tail.size(), 4096u);
    ASSERT_GE(tail.size(), 14u);
    EXPECT_EQ(tail.substr(tail.size() - 14), "the last word\n");
}

TEST(ChildProcess, WhatTheChildStartedEndsWithIt) {
    // A wrapper that starts a program of its own (writing that one's number), then goes on or
    // ends; the grandchild holds none of the pipes.
    ScratchDir dir;
    const std::string pidFile = dir.file("grandchild");
    const std::string startGrandchild = "sleep 300 </dev/null >/dev/null 2>&1 & echo $! > '" + pidFile + "'; ";
    const struct {
        const char* what;
        std::string then;  // what the wrapper does after
    } cases[] = {
        {"killed", "exec sleep 300"},
        {"terminated", "exec sleep 300"},
        {"ended by itself", "exit 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(pidFile.c_str());
        ChildProcess child;
        ASSERT_TRUE(child.makeInputs(1));
        ASSERT_EQ(child.start({"sh", "-c", startGrandchild + c.then}), 0);
        ASSERT_TRUE(written(pidFile, 30000));
        const pid_t grandchild = pid_t(std::atol(readWholeFile(pidFile).c_str()));
        ASSERT_GT(grandchild, 0);
        EXPECT_FALSE(gone(grandchild));
        int code = 0;
        std::string how;
        if (std::string(c.what) == "killed") {
            child.kill();
        } else if (std::string(c.what) == "terminated") {
            child.terminate();
            ASSERT_TRUE(child.wait(30000, &code, &how));
        } else {
            ASSERT_TRUE(child.wait(30000, &code, &how));
            EXPECT_EQ(code, 1);
        }
        EXPECT_FALSE(child.running());
        EXPECT_TRUE(goneWithin(pidFile, 30000)) << "the grandchild " << grandchild << " still runs";
        if (!gone(grandchild)) ::kill(grandchild, SIGKILL);
    }
}
