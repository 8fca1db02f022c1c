// Hostile use of the real program, second round: stdout that cannot be written, names that would
// break a one-line message, an audio device that does not exist, songs that shrink under a render,
// sizes beyond the GL driver and an address-space limit too small for it. Each ends with one line
// and the right status; nothing crashes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "os/posix/spawn.h"
#include "shell/media_paths.h"
#include "support/media_folder.h"
#include "support/running_program.h"
#include "support/scratch_dir.h"
#include "support/scratch_media.h"

namespace {

constexpr int kTimeoutMs = 240000;

// AddressSanitizer reserves terabytes of shadow address space at start: a program built with it
// starts under no address-space limit at all, whatever it would need itself.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

ProgramResult halcyone(std::vector<std::string> args, const std::vector<std::string>& environment = {}) {
    args.insert(args.begin(), HALCYONE_BINARY);
    return runProgram(args, kTimeoutMs, environment);
}

int lineCount(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

// A media folder that holds nothing: the songs fall back to their default lengths, no cards.
std::string emptyFolder(const ScratchDir& dir) {
    const std::string path = dir.file("empty");
    ::mkdir(path.c_str(), 0755);
    return path;
}

// Runs the program with stdout opened on `path` with `flags` (a read-only descriptor fails every
// write with EBADF, as a closed stdout does), stderr into a file. Returns the exit status.
int runWithStdout(const std::vector<std::string>& args, const std::string& path, int flags, const std::string& errPath,
                  const std::vector<std::string>& environment) {
    std::vector<std::string> argv{HALCYONE_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_t pid = -1;
    if (spawnChild(argv,
                   {ChildDescriptor::open(0, "/dev/null", O_RDONLY), ChildDescriptor::open(1, path, flags),
                    ChildDescriptor::open(2, errPath, O_WRONLY | O_CREAT | O_TRUNC)},
                   &pid, environment) != 0)
        return -1;
    int status = 0;
    if (!waitChild(pid, kTimeoutMs, &status)) {
        kill(pid, SIGKILL);
        waitChild(pid, 5000, &status);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The address-space limit of this process lowered while the program starts (a child inherits it),
// and raised again afterwards.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(rlim_t bytes) {
        getrlimit(RLIMIT_AS, &saved_);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_AS, &lowered);
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &saved_); }

private:
    rlimit saved_{};
};

}  // namespace

TEST(ProgramFaults, WhatStdoutCannotTakeIsAWriteErrorWithStatus1) {
    ScratchDir dir;
    const std::string media = emptyFolder(dir);
    const std::vector<std::string> audio{"SDL_AUDIODRIVER=dummy"};
    const std::vector<std::vector<std::string>> requests = {
        {"--help"}, {"--version"}, {"--audio-device", "list"}, {"--print-plan", "--seed", "3", "--data", media}};
    const struct {
        const char* name;
        std::string path;
        int flags;
        int error;
    } stdouts[] = {
        {"full device", "/dev/full", O_WRONLY, ENOSPC},
        {"closed", "/dev/null", O_RDONLY, EBADF},
    };
    for (const auto& request : requests) {
        for (const auto& out : stdouts) {
            SCOPED_TRACE(request[0] + " with stdout on " + out.name);
            const std::string err = dir.file("err");
            EXPECT_EQ(runWithStdout(request, out.path, out.flags, err, audio), 1);
            // The last line (--print-plan names the missing songs first), and the only one of its kind.
            const std::string text = readWholeFile(err);
            const std::string line = std::string("halcyone: write error: ") + std::strerror(out.error) + "\n";
            EXPECT_TRUE(text.size() >= line.size() && text.compare(text.size() - line.size(), line.size(), line) == 0)
                << text;
            EXPECT_EQ(text.find("write error"), text.rfind("write error")) << text;
        }
        // The same request with a stdout that takes it succeeds.
        const ProgramResult r = halcyone(request, audio);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_FALSE(r.out.empty());
    }
}

TEST(ProgramFaults, NamesAreEchoedWithTheirControlCharactersEscaped) {
    ScratchDir dir;
    const std::string odd = dir.file("no\nsuch\x1b[31mRED");
    const std::string shown = dir.file("no\\nsuch\\x1b[31mRED");
    // A folder with that name holding a song that is no song.
    std::filesystem::create_directory(odd);
    for (int i = 0; i < kSongFileCount; ++i) {
        std::FILE* f = std::fopen((odd + "/" + songFileName(i)).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("not an mp3\n", f);
        std::fclose(f);
    }
    const struct {
        std::vector<std::string> args;
        std::string expected;  // the start of a line of stderr
        int status;
    } cases[] = {
        {{"--print-plan", "--data", odd + "/missing"},
         "halcyone: --data " + shown + "/missing: No such file or directory\n",
         2},
        {{"--render", odd + "/video\t.txt", "--data", odd},
         "halcyone: --render " + shown + "/video\\t.txt: the name must end in .mp4, .mov, .mkv or .webm\n",
         2},
        {{"--print-plan", "--seed", "1", "--data", odd}, "halcyone: song \"" + shown + "/", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        const ProgramResult r = halcyone(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
        // Every line is one message: none was split by a name.
        int messages = 0;
        for (size_t at = r.err.find("halcyone: "); at != std::string::npos; at = r.err.find("halcyone: ", at + 1))
            ++messages;
        EXPECT_EQ(lineCount(r.err), messages) << r.err;
    }
}

TEST(ProgramFaults, AnAudioDeviceThatDoesNotExistIsOneLine) {
    ScratchDir dir;
    const ProgramResult r = halcyone(
        {"--no-dialog", "--windowed", "--seed", "2", "--data", emptyFolder(dir), "--audio-device", "bogus\ndevice"},
        {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "halcyone: cannot open the audio device 'bogus\\ndevice': No such device (see --audio-device list)\n");
}

// Songs truncated in place while a render reads them: the render goes on in silence, and says so.
TEST(ProgramFaults, ASongCutShortDuringARenderIsNamedAndTheRenderGoesOn) {
    MediaFolderOptions options;
    options.songSeconds = 30.0;
    options.pictures = false;
    const ScratchMedia scratch(options);
    const ScratchDir& dir = scratch.dir;
    const std::string& media = scratch.media;
    const std::string frames = dir.file("frames");
    RunningProgram program;
    // One process, whose sound is mixed as its frames are drawn.
    ASSERT_TRUE(program.start({HALCYONE_BINARY, "--jobs", "1", "--size", "64x48", "--fps", "30", "--seed", "4",
                               "--data", media, "--frames", frames, "--to", "20000"}));
    // Once a tenth of the frames is written, the songs lose everything they hold.
    ASSERT_TRUE(program.waitForStderr(" 10%", kTimeoutMs)) << program.err();
    for (int i = 0; i < kSongFileCount; ++i) std::filesystem::resize_file(media + "/" + songFileName(i), 0);
    ASSERT_TRUE(program.wait(kTimeoutMs));
    const std::string err = program.err();
    EXPECT_EQ(program.status(), 0) << err;
    EXPECT_NE(err.find("halcyone: song \"" + media + "/"), std::string::npos) << err;
    EXPECT_NE(err.find("\": the file was cut short while playing; the rest is silent\n"), std::string::npos) << err;
    EXPECT_NE(err.find("halcyone: wrote " + frames + "/: 600 frames"), std::string::npos) << err;
}

// Sizes the GL driver cannot draw are refused once the context exists, before any song or picture is
// looked for, naming the largest size it allows.
TEST(ProgramFaults, ASizeBeyondTheDriverIsRefusedBeforeLoading) {
    ScratchDir dir;
    // One process, which opens the driver before anything else.
    const ProgramResult r = halcyone({"--jobs", "1", "--size", "16384x16384", "--fsaa", "4", "--seed", "6", "--data",
                                      emptyFolder(dir), "--frames", dir.file("frames")});
    EXPECT_EQ(r.status, 1);
    ASSERT_EQ(lineCount(r.err), 2) << r.err;
    EXPECT_EQ(r.err.rfind("halcyone: seed 6\nhalcyone: --size 16384x16384 with 4 samples is more than this OpenGL "
                          "driver allows",
                          0),
              0u)
        << r.err;
    EXPECT_NE(r.err.find("at most "), std::string::npos) << r.err;
}

// Under an address-space limit the GL driver once crashed (SIGSEGV) while starting or drawing.
TEST(ProgramFaults, AnAddressSpaceLimitTooSmallForTheDriverIsOneLine) {
    if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer cannot start under an address-space limit";
    ScratchDir dir;
    for (const rlim_t kilobytes : {250000, 600000}) {
        SCOPED_TRACE(kilobytes);
        ProgramResult r;
        {
            AddressSpaceLimit limit(kilobytes * 1024);
            // One process under the limit (each part of a render in parts would be under it alone).
            r = halcyone({"--jobs", "1", "--size", "640x480", "--seed", "6", "--data", emptyFolder(dir), "--frames",
                          dir.file("frames-" + std::to_string(kilobytes)), "--to", "100"});
        }
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_EQ(lineCount(r.err), 2) << r.err;
        EXPECT_NE(r.err.find("address-space limit"), std::string::npos) << r.err;
    }
}
