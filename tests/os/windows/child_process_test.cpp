// Child programs on Windows: pipes written without blocking (named pipes, overlapped writes),
// argument vectors quoted for the child's C runtime, only the intended handles inherited, a job
// that ends everything the child started, and endings told apart.
#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "os/child_process.h"
#include "os/cpu_time.h"
#include "os/file_io.h"
#include "seam_fixtures.h"

namespace {

// A child of the helper program; what it writes on its standard error comes back as errorTail().
class WindowsChildProcess : public ::testing::Test {
protected:
    // Runs after a failed assertion as well, so that a helper told to sleep for 60 seconds does
    // not outlive its test. It also runs when the child has ended already or never started.
    void TearDown() override { child_.kill(); }

    // Returns 0 or an error number, as ChildProcess::start() does. The inputs must be made first,
    // and input 0 stays open until the test closes it.
    int start(const std::vector<std::string>& helperArgs, int inputs = 1) {
        if (!child_.makeInputs(inputs)) return errno;
        std::vector<std::string> argv = {helperProgram()};
        argv.insert(argv.end(), helperArgs.begin(), helperArgs.end());
        return child_.start(argv);
    }

    // How the child ended, waiting up to 20 s; "still running" after that.
    std::string ending(int* code = nullptr) {
        // The caller's code is written only when the child has ended; after a time-out it keeps
        // its old value.
        int status = 0;
        std::string how;
        if (!child_.wait(20000, &status, &how)) return "still running";
        if (code != nullptr) *code = status;
        return how;
    }

    std::string log() const { return child_.errorTail(); }

    ChildProcess child_;
};

}  // namespace

TEST_F(WindowsChildProcess, FeedsStandardInputAndANamedPipeAndTellsTheExitStatus) {
    ScratchFolder dir;
    ASSERT_EQ(child_.makeInputs(2), true);
    EXPECT_EQ(child_.inputName(0).descriptor, 0);
    EXPECT_EQ(child_.inputName(1).descriptor, -1) << "a Windows child inherits no other descriptors";
    EXPECT_EQ(child_.inputName(1).path.rfind("\\\\.\\pipe\\", 0), 0u) << child_.inputName(1).path;
    // The helper is told the pipe's path as an argument, since it cannot inherit input 1. It
    // copies its standard input to the first file and the pipe to the second.
    ASSERT_EQ(child_.start({helperProgram(), "copy", dir.file("zero"), child_.inputName(1).path, dir.file("one")}), 0);
    EXPECT_TRUE(child_.running());
    for (const auto& input : {std::make_pair(0, std::string("pictures")), std::make_pair(1, std::string("sound"))}) {
        std::vector<bool> wanted(2, false), ready;
        // Only one input is asked about at a time, so the count of ready inputs must be exactly 1.
        wanted[size_t(input.first)] = true;
        ASSERT_EQ(child_.waitForInputs(wanted, &ready, 20000), 1);
        EXPECT_TRUE(ready[size_t(input.first)]);
        EXPECT_EQ(child_.writeSome(input.first, input.second.data(), input.second.size()),
                  std::int64_t(input.second.size()));
        // The close is what tells the helper that this input has ended; it ends by itself once
        // both have.
        child_.closeInput(input.first);
    }
    int code = 0;
    EXPECT_EQ(ending(&code), "exit status 3");
    EXPECT_EQ(code, 3);
    EXPECT_FALSE(child_.running());
    EXPECT_EQ(readWholeFile(dir.file("zero")), "pictures");
    EXPECT_EQ(readWholeFile(dir.file("one")), "sound");
    EXPECT_EQ(log(), "done\n");
}

TEST_F(WindowsChildProcess, FeedsBothInputsAtOnceToAChildThatReadsThemOneAfterTheOther) {
    // The pictures far outgrow the pipe while the child still waits on them, and the sound pipe is
    // not opened until they end: neither write may block the other.
    ScratchFolder dir;
    ASSERT_TRUE(child_.makeInputs(2));
    ASSERT_EQ(child_.start({helperProgram(), "copy", dir.file("big0"), child_.inputName(1).path, dir.file("big1")}), 0);
    std::string data[2] = {std::string(20 << 20, '\0'), std::string(3 << 20, '\0')};
    // The pattern shifts by one every 251 bytes and differs between the inputs, so lost, repeated
    // or swapped blocks show. Input 0 starts with byte 0 and input 1 with byte 1; at offset 65536
    // of input 0, 65536 * 7 adds nothing modulo 256 and 65536 / 251 = 261 gives 5, so the second
    // 64 KiB block differs from the first.
    for (int k = 0; k < 2; ++k)
        for (size_t j = 0; j < data[k].size(); ++j) data[k][j] = char(j * 7 + j / 251 + size_t(k));
    size_t sent[2] = {0, 0};
    bool open[2] = {true, true};
    while (open[0] || open[1]) {
        std::vector<bool> ready;
        // Only inputs still open are waited for. A result of 0 means that neither took anything
        // for 20 s, which is how a deadlock would show.
        ASSERT_GT(child_.waitForInputs({open[0], open[1]}, &ready, 20000), 0)
            << "stalled at " << sent[0] << ", " << sent[1] << " bytes";
        for (int k = 0; k < 2; ++k) {
            if (!ready[size_t(k)]) continue;
            // Offers all that is left and counts what was taken, which may be less, so the next
            // round goes on from there.
            const std::int64_t taken = child_.writeSome(k, data[k].data() + sent[k], data[k].size() - sent[k]);
            ASSERT_GE(taken, 0) << "input " << k << ": " << std::strerror(errno);
            sent[k] += size_t(taken);
            // Closed as soon as its last byte is taken: the helper opens the sound pipe only after
            // the pictures end, so a later close would leave both sides waiting.
            if (sent[k] == data[k].size()) {
                child_.closeInput(k);
                open[k] = false;
            }
        }
    }
    EXPECT_EQ(ending(), "exit status 3") << log();
    // Compared inside EXPECT_TRUE so that a mismatch does not print 20 MiB of bytes.
    EXPECT_TRUE(readWholeFile(dir.file("big0")) == data[0]) << "the pictures arrived changed";
    EXPECT_TRUE(readWholeFile(dir.file("big1")) == data[1]) << "the sound arrived changed";
}

TEST_F(WindowsChildProcess, AChildThatReadsNothingStallsItsInputsAndAGoneOneBreaksThem) {
    ASSERT_EQ(start({"sleep", "60"}, 2), 0);
    const std::string block(65536, 'x');
    // 0 means that the pipe is full and -1 that it is broken. The limit of 1000 blocks, 62.5 MiB,
    // ends the loop should the input never fill.
    std::int64_t taken = 0;
    int blocks = 0;
    while (blocks < 1000 && (taken = child_.writeSome(0, block.data(), block.size())) > 0) ++blocks;
    EXPECT_EQ(taken, 0) << "standard input took " << blocks << " blocks and never filled";
    std::vector<bool> ready;
    EXPECT_EQ(child_.waitForInputs({true, false}, &ready, 50), 0);
    EXPECT_EQ(child_.writeSome(1, block.data(), block.size()), 0) << "the child never opened the sound pipe";
    EXPECT_EQ(child_.waitForInputs({false, true}, &ready, 50), 0);
    int code = 0;
    std::string how;
    // The child is still alive here, so the broken inputs below are the work of kill().
    EXPECT_FALSE(child_.wait(50, &code, &how));

    child_.kill();
    EXPECT_FALSE(child_.running());
    // Ready means that a write will not have to wait, not that it will succeed: both writes below
    // fail at once with EPIPE.
    EXPECT_EQ(child_.waitForInputs({true, true}, &ready, 20000), 2) << "a gone child's inputs count as ready";
    for (int input : {0, 1}) {
        SCOPED_TRACE(input);
        errno = 0;
        EXPECT_EQ(child_.writeSome(input, block.data(), block.size()), -1);
        EXPECT_EQ(errno, EPIPE);
        child_.closeInput(input);
    }
}

TEST_F(WindowsChildProcess, TellsEachEndingApart) {
    const struct {
        std::vector<std::string> args;
        // How the test ends the child; null for the helper that crashes on its own.
        void (ChildProcess::*end)();
        const char* how;
    } cases[] = {
        {{"sleep", "60"}, &ChildProcess::terminate, "Terminated"},
        {{"sleep", "60"}, &ChildProcess::kill, ""},  // kill() waits for it itself
        {{"crash"}, nullptr, "exception 0xC0000005"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // A new object for each case, so no ending or error text is carried over from the case
        // before.
        ChildProcess child;
        ASSERT_TRUE(child.makeInputs(1));
        std::vector<std::string> argv = {helperProgram()};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        ASSERT_EQ(child.start(argv), 0);
        child.closeInput(0);
        if (c.end != nullptr) (child.*c.end)();
        int code = 0;
        std::string how;
        ASSERT_TRUE(child.wait(20000, &code, &how));
        EXPECT_EQ(how, c.how);
        // Exceptions and terminate() give -1 with a text. After kill() the child has been
        // collected already, so wait() still succeeds but has only 0 and an empty text to give.
        EXPECT_EQ(code, *c.how != '\0' ? -1 : 0);
        EXPECT_FALSE(child.running());
    }
}

TEST_F(WindowsChildProcess, AProgramThatDoesNotExistIsENOENT) {
    ASSERT_TRUE(child_.makeInputs(1));
    EXPECT_EQ(child_.start({"halcyone-no-such-program"}), ENOENT);
    EXPECT_FALSE(child_.running());
    // The first name is a bare one to be searched for; this one extends the helper's own name.
    // Both must give the same error as on POSIX systems.
    ChildProcess inFolder;
    ASSERT_TRUE(inFolder.makeInputs(1));
    EXPECT_EQ(inFolder.start({helperProgram() + "-not-here"}), ENOENT);
}

TEST_F(WindowsChildProcess, ArgumentsReachTheChildAsGiven) {
    // The C runtime's rules: backslashes are literal unless they precede a quote, where they halve.
    const std::vector<std::string> args = {"plain",
                                           "",
                                           "two words",
                                           "quote\"inside",
                                           "trailing\\",
                                           "tr ail\\",
                                           "a\\\\b",
                                           "a\\\"b",
                                           "\\\\server\\share\\",
                                           "tab\there",
                                           "\xc3\xbcn\xc3\xaf \xe2\x82\xac",
                                           "\"",
                                           "\\"};
    std::vector<std::string> helperArgs = {"args"};
    helperArgs.insert(helperArgs.end(), args.begin(), args.end());
    ASSERT_EQ(start(helperArgs), 0);
    child_.closeInput(0);
    EXPECT_EQ(ending(), "exit status 0");
    // The helper prints each argument in brackets on a line of its own, so that an empty one shows
    // as [] and a split or joined one changes the lines.
    std::string expected;
    for (const std::string& a : args) expected += "[" + a + "]\n";
    EXPECT_EQ(log(), expected);
}

TEST_F(WindowsChildProcess, KeepsTheLastLinesOfALongErrorOutput) {
    // A second of numbered lines is far more than the tail keeps: what is kept is the end, and
    // bounded.
    ASSERT_EQ(start({"chatter", "1000"}), 0);
    child_.closeInput(0);
    int code = 0;
    std::string how;
    while (!child_.wait(0, &code, &how)) child_.errorTail();  // read while the child writes
    const std::string text = log();
    EXPECT_LE(text.size(), 8192u);
    // Keeps the subtraction below from wrapping round on a short text.
    ASSERT_GE(text.size(), 20u);
    EXPECT_EQ(text.substr(text.size() - 6), "\nlast\n");
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the text begins with the first line.
    EXPECT_EQ(text.rfind("line 0\n", 0), std::string::npos) << "the first line was kept";
}

TEST_F(WindowsChildProcess, InheritsOnlyItsOwnHandles) {
    // An inheritable pipe of ours: the child would keep it whole after we close our write end.
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, &inheritable, 0));
    ASSERT_EQ(start({"sleep", "60"}), 0);
    // This was the only write end, unless the child inherited a copy. With none left the peek
    // fails with a broken pipe; with a copy in the child it would succeed.
    CloseHandle(writeEnd);
    DWORD available = 0;
    const BOOL whole = PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available, nullptr);
    // Read before CloseHandle(), which may change the last error.
    const DWORD why = GetLastError();
    CloseHandle(readEnd);
    EXPECT_FALSE(whole) << "the child holds a handle of ours it was not given";
    EXPECT_EQ(why, DWORD(ERROR_BROKEN_PIPE));
}

TEST_F(WindowsChildProcess, EndingTheChildEndsWhatItStarted) {
    ASSERT_EQ(start({"spawner"}), 0);
    child_.closeInput(0);
    DWORD grandchild = 0;
    // Polls for up to 2000 * 10 ms = 20 s, since the helper reports the number at a time of its
    // own.
    for (int i = 0; i < 2000 && grandchild == 0; ++i) {
        const std::string text = log();
        // The newline shows that the number is complete: "grandchild 12" could be the start of
        // 1234. The prefix is tested first, so back() is never called on an empty text; 11 is the
        // prefix's length.
        if (text.rfind("grandchild ", 0) == 0 && text.back() == '\n') grandchild = DWORD(std::stoul(text.substr(11)));
        if (grandchild == 0) Sleep(10);
    }
    ASSERT_NE(grandchild, 0u) << "the helper started nothing: " << log();
    // Opened while the grandchild still runs: the handle keeps naming that process after it ends,
    // when its number could go to another.
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, grandchild);
    ASSERT_NE(process, nullptr);
    child_.kill();
    EXPECT_EQ(WaitForSingleObject(process, 20000), WAIT_OBJECT_0) << "the grandchild lives on";
    CloseHandle(process);
}

TEST_F(WindowsChildProcess, CountsTheCpuTimeOfChildrenItWaitedFor) {
    // The total covers earlier children as well, so only the difference belongs to this one.
    const double before = processTreeCpuSeconds();
    ASSERT_EQ(start({"spin", "0.3"}), 0);
    child_.closeInput(0);
    // The child must be waited for before the second reading, because its time is counted once it
    // has been collected.
    EXPECT_EQ(ending(), "exit status 0");
    const double added = processTreeCpuSeconds() - before;
    if (added < 0.3 && runningUnderWine())
        GTEST_SKIP() << "wine reports no CPU time for a process other than the caller (" << added << " s added)";
    EXPECT_GE(added, 0.3);
}
