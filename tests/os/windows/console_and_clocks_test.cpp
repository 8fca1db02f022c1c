// The rest of the Windows seams: console interrupts, the terminal, the environment in UTF-8, the
// program's folder and what can be started, and the clocks.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "os/boot_ticks.h"
#include "os/child_process.h"
#include "os/environment.h"
#include "os/file_io.h"
#include "os/monotonic_clock.h"
#include "os/program_folder.h"
#include "os/terminal.h"
#include "seam_fixtures.h"

namespace {

// The helper in an interrupt mode, in a console and process group of its own; its ending and log.
struct Interrupted {
    std::string how;
    std::string log;
};

Interrupted runInterruptMode(const char* mode) {
    Interrupted result;
    ChildProcess child;
    if (!child.makeInputs(1) || child.start({helperProgram(), mode}) != 0) return {"not started", ""};
    child.closeInput(0);
    int code = 0;
    if (!child.wait(30000, &code, &result.how)) result.how = "still running";
    result.log = child.errorTail();
    return result;
}

}  // namespace

// What the system's own handler does for Ctrl-C and Ctrl-Break: a calling script tells the ending
// from a normal exit.
constexpr const char* kInterruptedStatus = "exception 0xC000013A";

TEST(WindowsInterrupt, TheLoopNotesCtrlBreakAndEndsAsInterrupted) {
    const Interrupted run = runInterruptMode("interrupt-in-loop");
    EXPECT_EQ(run.how, kInterruptedStatus) << run.log;
    if (run.log.find("no event") != std::string::npos && runningUnderWine())
        GTEST_SKIP() << "wine gives a child started without a console window no console to send Ctrl-Break to";
    EXPECT_EQ(run.log, "noted Ctrl-Break\n");
}

TEST(WindowsInterrupt, AtStartUpCtrlBreakEndsTheProgramAtOnceWithOneLine) {
    const Interrupted run = runInterruptMode("interrupt-at-start-up");
    if (run.log.find("no event") != std::string::npos && runningUnderWine())
        GTEST_SKIP() << "wine gives a child started without a console window no console to send Ctrl-Break to";
    EXPECT_EQ(run.how, kInterruptedStatus) << run.log;
    EXPECT_EQ(run.log, "halcyone: stopped by Ctrl-Break during the helper's start-up\n");
}

TEST(WindowsTerminal, OnlyAConsoleIsATerminal) {
    // The C runtime calls the null device a terminal: a progress bar redrawn there means nothing.
    ScratchFolder dir;
    for (const std::string& path : {std::string("NUL"), dir.file("file")}) {
        SCOPED_TRACE(path);
        std::FILE* stream = _wfopen(wide(path).c_str(), L"w");
        ASSERT_NE(stream, nullptr);
        EXPECT_FALSE(isTerminal(stream));
        EXPECT_EQ(terminalWidth(stream), 0);
        std::fclose(stream);
    }
}

TEST(WindowsEnvironment, ValuesAreUtf8HereAndUtf16ForTheSystem) {
    const std::string value = "\xc3\xbc \xe2\x82\xac";  // ü €
    setEnvironmentValue("HALCYONE_SEAM_TEST", value);
    EXPECT_EQ(environmentValue("HALCYONE_SEAM_TEST"), value);
    wchar_t system[16] = {};
    EXPECT_EQ(GetEnvironmentVariableW(L"HALCYONE_SEAM_TEST", system, 16), 3u);
    EXPECT_EQ(std::wstring(system), L"\u00fc \u20ac");
    setEnvironmentValue("HALCYONE_SEAM_TEST", "");
    EXPECT_EQ(environmentValue("HALCYONE_SEAM_TEST"), "");
    EXPECT_EQ(environmentValue("HALCYONE_NEVER_SET"), "");
}

TEST(WindowsProgramFolder, IsWhereThisProgramIsAndKnowsWhatCanBeStarted) {
    const std::string folder = programFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(GetFileAttributesW(wide(helperProgram()).c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u)
        << "no seam-helper.exe in " << folder;

    ScratchFolder dir;
    for (const char* name : {"tool.exe", "script.bat", "notes.txt", "tool.exe.txt"}) {
        const int fd = createFileToWrite(dir.file(name));
        ASSERT_GE(fd, 0);
        closeFile(fd);
    }
    ASSERT_TRUE(CreateDirectoryW(wide(dir.file("folder.exe")).c_str(), nullptr));
    const struct {
        std::string path;
        bool startable;
    } cases[] = {
        {dir.file("tool.exe"), true},
        {dir.file("tool"), true},  // CreateProcess adds .exe
        {dir.file("TOOL.EXE"), true},
        {dir.file("script.bat"), true},
        {dir.file("notes.txt"), false},
        {dir.file("tool.exe.txt"), false},
        {dir.file("folder.exe"), false},
        {dir.file("missing.exe"), false},
        {dir.path(), false},
        {"NUL", false},  // a device in every folder, under any extension
        {dir.file("nul"), false},
    };
    for (const auto& c : cases) EXPECT_EQ(isExecutableFile(c.path), c.startable) << c.path;
}

TEST(WindowsClocks, SleepsReachTheirMomentAndTheClocksMoveOn) {
    const std::uint32_t ticksBefore = bootTickCount();
    std::int64_t previous = monotonicNanoseconds();
    for (int i = 0; i < 100000; ++i) {
        const std::int64_t now = monotonicNanoseconds();
        ASSERT_GE(now, previous);
        previous = now;
    }
    // At or after the moment, however coarse the system's timer is.
    for (const std::int64_t step : {std::int64_t(1), std::int64_t(700000), std::int64_t(30000000)}) {
        const std::int64_t until = monotonicNanoseconds() + step;
        sleepUntilNanoseconds(until);
        EXPECT_GE(monotonicNanoseconds(), until) << step << " ns";
    }
    sleepUntilNanoseconds(monotonicNanoseconds() - 1000000);  // a moment gone returns at once
    EXPECT_NE(bootTickCount(), ticksBefore) << "30 ms passed, yet the tick count stood still";
}
