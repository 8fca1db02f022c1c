#include "os/child_process.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "os/file_io.h"
#include "support/running_program.h"
#include "support/scratch_dir.h"

namespace {

// The argument by which a shell script reads extra input i: "<&N" or "<PATH".
std::string redirectFrom(const ChildInputName& name) {
    return name.path.empty() ? "<&" + std::to_string(name.descriptor) : "<'" + name.path + "'";
}

std::string errorLog(int fd) {
    std::string text(size_t(sizeOfFile(fd)), '\0');
    if (!text.empty()) readAt(fd, &text[0], text.size(), 0);
    return text;
}

}  // namespace

TEST(ChildProcess, FeedsEachInputAndTellsHowTheChildEnded) {
    ScratchDir dir;
    ChildProcess child;
    ASSERT_TRUE(child.makeInputs(2));
    const std::string script = "cat > '" + dir.file("zero") + "'; cat " + redirectFrom(child.inputName(1)) + " > '" +
                               dir.file("one") + "'; echo done >&2; exit 3";
    const int log = createScratchFile();
    ASSERT_GE(log, 0);
    ASSERT_EQ(child.start({"sh", "-c", script}, log), 0);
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
    EXPECT_EQ(errorLog(log), "done\n");
    closeFile(log);
}

TEST(ChildProcess, AChildThatReadsNothingStallsItsInputAndAGoneOneBreaksIt) {
    ChildProcess child;
    ASSERT_TRUE(child.makeInputs(1));
    const int log = createScratchFile();
    ASSERT_EQ(child.start({"sleep", "30"}, log), 0);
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
    closeFile(log);
}

TEST(ChildProcess, AProgramThatIsNotThereIsNamedAsSuch) {
    ChildProcess child;
    ASSERT_TRUE(child.makeInputs(1));
    const int log = createScratchFile();
    EXPECT_EQ(child.start({"halcyone-no-such-program"}, log), ENOENT);
    EXPECT_FALSE(child.running());
    closeFile(log);
}

TEST(ChildProcess, TerminateAsksTheChildToEnd) {
    ChildProcess child;
    ASSERT_TRUE(child.makeInputs(1));
    const int log = createScratchFile();
    ASSERT_EQ(child.start({"sleep", "30"}, log), 0);
    child.terminate();
    int code = 0;
    std::string how;
    ASSERT_TRUE(child.wait(10000, &code, &how));
    EXPECT_EQ(code, -1);
    EXPECT_EQ(how, "Terminated");
    closeFile(log);
}
