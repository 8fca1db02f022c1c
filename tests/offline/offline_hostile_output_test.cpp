// What a hostile or unlucky setting does to a render's output, through the real program: two renders
// racing for one folder or one name, links planted at the temporary names, a closed stderr, an
// unusable TMPDIR, and ffmpegs that misbehave (a wrapper leaving programs behind, one that writes
// nothing and still reports success). Each ends with one line and the right status, and nothing that
// is not the render's own is touched.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "io/ffmpeg_writer.h"
#include "offline/offline_output.h"
#include "os/posix/spawn.h"
#include "support/media_probe.h"
#include "support/running_program.h"
#include "support/scratch_media.h"

namespace {

constexpr int kTimeoutMs = 240000;

struct Fixture : ScratchMedia {
    // A short render: two frames a second, the first second only. In one process: what these tests
    // attack is how one render writes its output and runs its ffmpeg.
    std::vector<std::string> shortRender(const std::string& flag, const std::string& out) const {
        return {HALCYONE_BINARY, "--jobs", "1",    "--size", "320x240", "--fps", "2", "--seed", "3",
                "--data",        media,    "--to", "1000",   flag,      out};
    }

    // A program named ffmpeg, found first on PATH: the script's text after "#!/bin/sh".
    std::string fakeFfmpeg(const std::string& name, const std::string& script) const {
        const std::string bin = dir.file(name);
        std::filesystem::create_directories(bin);
        {
            std::ofstream fake(bin + "/ffmpeg");
            fake << "#!/bin/sh\n" << script;
        }
        std::filesystem::permissions(bin + "/ffmpeg", std::filesystem::perms::owner_all);
        return "PATH=" + bin + ":" + std::getenv("PATH");
    }
};

// The real ffmpeg, for a wrapper to hand over to.
std::string realFfmpeg() {
    const std::string path = std::getenv("PATH");
    size_t from = 0;
    while (from <= path.size()) {
        size_t end = path.find(':', from);
        if (end == std::string::npos) end = path.size();
        const std::string candidate = path.substr(from, end - from) + "/ffmpeg";
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        from = end + 1;
    }
    return "ffmpeg";
}

// The last argument a wrapper got (ffmpeg's output, "file:NAME"), without the "file:".
const char* kOutputOfWrapper = "for a; do last=$a; done; out=${last#file:}\n";

int countFrames(const std::string& dir) {
    int n = 0;
    while (fileExists(dir + "/" + OfflineOutput::frameFileName(n))) ++n;
    return n;
}

// The stderr's lines that start with "halcyone: " after the seed.
std::vector<std::string> messages(const std::string& err) {
    std::vector<std::string> lines;
    size_t from = 0;
    while (from < err.size()) {
        size_t end = err.find('\n', from);
        if (end == std::string::npos) end = err.size();
        const std::string line = err.substr(from, end - from);
        if (line.rfind("halcyone: ", 0) == 0 && line.rfind("halcyone: seed ", 0) != 0) lines.push_back(line);
        from = end + 1;
    }
    return lines;
}

// Whether process `pid` is gone (or only waits to be collected by whoever adopted it).
bool gone(pid_t pid) {
    if (kill(pid, 0) != 0) return true;
    const std::string stat = readWholeFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    return close != std::string::npos && stat.size() > close + 2 && stat[close + 2] == 'Z';
}

template <typename Condition>
bool within(int timeoutMs, Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace

TEST(OfflineHostileOutput, ASecondRenderIntoABusyFolderIsRefusedAndTheFirstKeepsItsFrames) {
    Fixture f;
    const std::string frames = f.dir.file("frames");
    // Without media the songs fall back to a minute each: a render that runs until it is stopped.
    std::filesystem::create_directories(f.dir.file("none"));
    RunningProgram first;
    ASSERT_TRUE(first.start({HALCYONE_BINARY, "--jobs", "1", "--size", "160x120", "--fps", "10", "--seed", "4",
                             "--data", f.dir.file("none"), "--frames", frames}));
    ASSERT_TRUE(first.waitForStderr(" frames ", 60000)) << first.err();

    std::vector<std::string> second = f.shortRender("--frames", frames);
    second[second.size() - 3] = "60000";  // --to: long enough to clash with the first
    const ProgramResult r = runProgram(second, kTimeoutMs);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(messages(r.err), std::vector<std::string>{"halcyone: cannot write frames to " + frames +
                                                        ": another render is writing into this folder"})
        << r.err;

    first.signal(SIGINT);
    ASSERT_TRUE(first.wait(60000)) << first.err();
    EXPECT_EQ(first.status(), 128 + SIGINT) << first.err();
    // The first render's frames and sound are whole: the second wrote and removed nothing.
    const int kept = countFrames(frames);
    EXPECT_GT(kept, 0);
    EXPECT_EQ(std::filesystem::file_size(frames + "/sound.wav"), 44u + std::uintmax_t(kept) * 4410u * 4u);
    EXPECT_FALSE(fileExists(frames + "/" + OfflineOutput::kClaimFileName));
}

TEST(OfflineHostileOutput, AClaimLeftByAKilledRenderIsTakenOver) {
    Fixture f;
    const std::string frames = f.dir.file("frames");
    std::filesystem::create_directories(frames);
    // What a render killed with SIGKILL leaves: its claim file, held by nobody.
    { std::ofstream stale(frames + "/" + OfflineOutput::kClaimFileName); }
    const ProgramResult r = runProgram(f.shortRender("--frames", frames), kTimeoutMs);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(countFrames(frames), 2);
    EXPECT_FALSE(fileExists(frames + "/" + OfflineOutput::kClaimFileName));
}

TEST(OfflineHostileOutput, AVideoThatAnotherRenderFinishedFirstIsNotReplacedUnseen) {
    Fixture f;
    const std::string video = f.dir.file("v.mp4");
    // The other render into v.mp4 finishes while this one runs.
    const std::string path = f.fakeFfmpeg("racing-bin", std::string(kOutputOfWrapper) +
                                                            "printf 'the other render' > \"${out%.partial.mp4}.mp4\"\n"
                                                            "exec '" +
                                                            realFfmpeg() + "' \"$@\"\n");
    const ProgramResult r = runProgram(f.shortRender("--render", video), kTimeoutMs, {path});
    EXPECT_EQ(r.status, 1) << r.err;
    const std::string partial = FfmpegWriter::partialName(video);
    const std::vector<std::string> lines = messages(r.err);
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_EQ(lines[0], "halcyone: cannot move " + partial + " to " + video +
                            ": another file came to stand there while this render ran (another render into the "
                            "same name?); this render stays in " +
                            partial);
    EXPECT_EQ(readWholeFile(video), "the other render");
    EXPECT_EQ(streamOfType(probeStreams(partial), "video")["nb_frames"], "2");
}

TEST(OfflineHostileOutput, LinksPlantedAtTheTemporaryNamesAreNeverFollowed) {
    Fixture f;
    const std::string frames = f.dir.file("frames");
    const std::string victim = f.dir.file("victim");
    std::filesystem::create_directories(frames);
    { std::ofstream(victim) << "not to be overwritten"; }
    const std::vector<std::string> planted = {frames + "/sound.wav.tmp",
                                              frames + "/" + OfflineOutput::frameFileName(0) + ".tmp",
                                              frames + "/" + OfflineOutput::frameFileName(1) + ".tmp"};
    for (const std::string& link : planted) std::filesystem::create_symlink(victim, link);

    const ProgramResult r = runProgram(f.shortRender("--frames", frames), kTimeoutMs);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(readWholeFile(victim) == "not to be overwritten") << "the link's target was written through it";
    for (const std::string& link : planted) {
        EXPECT_TRUE(std::filesystem::is_symlink(link)) << link;
        EXPECT_EQ(std::filesystem::read_symlink(link), victim) << link;
    }
    EXPECT_EQ(countFrames(frames), 2);
    EXPECT_EQ(std::filesystem::file_size(frames + "/sound.wav"), 44u + 2u * 22050u * 4u);
    PngPicture picture;
    EXPECT_TRUE(readPng(frames + "/" + OfflineOutput::frameFileName(0), &picture));
}

TEST(OfflineHostileOutput, AClosedStderrNeverStopsARender) {
    Fixture f;
    for (const std::string& flag : {std::string("--frames"), std::string("--render")}) {
        SCOPED_TRACE(flag);
        const std::string out = f.dir.file(flag == "--frames" ? "frames" : "v.mp4");
        // stderr is a pipe that nobody reads any more, as after `2>&1 | head -c 10`.
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        close(fds[0]);
        pid_t pid = -1;
        const int spawned =
            spawnChild(f.shortRender(flag, out),
                       {ChildDescriptor::open(0, "/dev/null", O_RDONLY),
                        ChildDescriptor::open(1, "/dev/null", O_WRONLY), ChildDescriptor::duplicate(2, fds[1])},
                       &pid);
        close(fds[1]);
        ASSERT_EQ(spawned, 0);
        int status = 0;
        if (!waitChild(pid, kTimeoutMs, &status)) {
            kill(pid, SIGKILL);
            waitChild(pid, 5000, &status);
            FAIL() << "the render did not end";
        }
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        if (flag == "--frames") {
            EXPECT_EQ(countFrames(out), 2);
            EXPECT_TRUE(fileExists(out + "/sound.wav"));
        } else {
            EXPECT_EQ(streamOfType(probeStreams(out), "video")["nb_frames"], "2");
        }
    }
}

TEST(OfflineHostileOutput, WhatAnFfmpegWrapperStartedEndsWithIt) {
    Fixture f;
    const std::string pidFile = f.dir.file("grandchild");
    // A wrapper that starts a program of its own (holding none of the pipes), then fails.
    const std::string path = f.fakeFfmpeg("wrapper-bin",
                                          "sleep 300 </dev/null >/dev/null 2>&1 3<&- &\n"
                                          "echo $! > '" +
                                              pidFile +
                                              "'\n"
                                              "echo 'wrapper: giving up' >&2\nexit 1\n");
    const ProgramResult r = runProgram(f.shortRender("--render", f.dir.file("v.mp4")), kTimeoutMs, {path});
    EXPECT_EQ(r.status, 1) << r.err;
    // "stopped early" or "failed", as the pipes happened to take the frames before it went.
    const std::vector<std::string> lines = messages(r.err);
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_EQ(lines[0].rfind("halcyone: ffmpeg ", 0), 0u) << r.err;
    EXPECT_NE(lines[0].find("(exit status 1): wrapper: giving up"), std::string::npos) << r.err;
    const pid_t grandchild = pid_t(std::atol(readWholeFile(pidFile).c_str()));
    ASSERT_GT(grandchild, 0);
    const bool ended = within(30000, [&] { return gone(grandchild); });
    if (!ended) kill(grandchild, SIGKILL);
    EXPECT_TRUE(ended) << "the wrapper's own child still runs";
}

TEST(OfflineHostileOutput, AnUnusableTmpdirDoesNotStopAVideo) {
    Fixture f;
    { std::ofstream(f.dir.file("a-file")) << "not a folder"; }
    for (const std::string& tmpdir : std::vector<std::string>{f.dir.file("no-such-folder"), f.dir.file("a-file")}) {
        SCOPED_TRACE(tmpdir);
        const std::string video = f.dir.file("v.mp4");
        std::remove(video.c_str());
        const ProgramResult r = runProgram(f.shortRender("--render", video), kTimeoutMs, {"TMPDIR=" + tmpdir});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(streamOfType(probeStreams(video), "video")["nb_frames"], "2");
    }
}

TEST(OfflineHostileOutput, AnFfmpegThatReportsSuccessWithoutAVideoFails) {
    Fixture f;
    const struct {
        const char* what;
        std::string script;
        const char* reason;
    } cases[] = {
        // Reads everything, writes nothing, says all went well.
        {"empty", "cat > /dev/null; cat <&3 > /dev/null; exit 0\n", "it is empty"},
        // Writes the sound alone.
        {"sound only",
         std::string(kOutputOfWrapper) + "'" + realFfmpeg() +
             "' -nostdin -v error -y -f f32le -ar 44100 -ac 2 -i pipe:3 -c:a aac -f mp4 \"$last\" </dev/null &\n"
             "cat > /dev/null; wait\n",
         "it holds no video stream"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string video = f.dir.file(std::string(c.what) == "empty" ? "empty.mp4" : "sound.mp4");
        const std::string path = f.fakeFfmpeg(std::string("bin-") + (c.what[0] == 'e' ? "empty" : "sound"), c.script);
        const ProgramResult r = runProgram(f.shortRender("--render", video), kTimeoutMs, {path});
        EXPECT_EQ(r.status, 1) << r.err;
        const std::string partial = FfmpegWriter::partialName(video);
        EXPECT_EQ(messages(r.err),
                  std::vector<std::string>{"halcyone: ffmpeg reported success, but " + partial +
                                           " is no video: " + c.reason + "; the file is kept as it is"})
            << r.err;
        EXPECT_FALSE(fileExists(video));
        EXPECT_TRUE(fileExists(partial));
    }
}
