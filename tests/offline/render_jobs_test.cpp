// A render on several processes side by side (--jobs), through the real program and the real
// ffmpeg: the same frames and sound as one process, the parts kept after an interruption, and the
// same command resuming from them.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>
#include <vector>

#include "offline/offline_output.h"
#include "offline/render_jobs.h"
#include "support/halcyone_program.h"
#include "support/media_probe.h"
#include "support/running_program.h"
#include "support/scratch_media.h"

namespace {

constexpr int kTimeoutMs = kProgramTimeoutMs;

std::vector<std::string> tiny(const ScratchMedia& m) {
    return {"--size", "160x120", "--fps", "10", "--seed", "12", "--data", m.media};
}

// The names in a folder, sorted.
std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string decodedSound(const std::string& video) {
    return runProgram({"ffmpeg", "-v", "error", "-i", video, "-map", "0:a", "-f", "f32le", "-"}, kTimeoutMs).out;
}

long framesOf(const std::string& video) {
    const ProgramResult r = runProgram({"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0",
                                        "-show_entries", "stream=nb_read_frames", "-of", "default=nw=1:nk=1", video},
                                       kTimeoutMs);
    return std::atol(r.out.c_str());
}

}  // namespace

TEST(RenderJobs, JobsGiveTheFramesAndTheSoundOfOneProcess) {
    const ScratchMedia m;
    const std::string one = m.dir.file("one"), three = m.dir.file("three");
    ProgramResult r = halcyone(plus(tiny(m), {"--frames", one, "--jobs", "1"}));
    ASSERT_EQ(r.status, 0) << r.err;
    r = halcyone(plus(tiny(m), {"--frames", three, "--jobs", "3"}));
    ASSERT_EQ(r.status, 0) << r.err;
    // Two parts for every process, so that one whose part ends early takes the next.
    EXPECT_NE(r.err.find("in 6 parts side by side"), std::string::npos) << r.err;
    // Byte for byte, sound.wav included, and nothing of the parts left beside them.
    const std::vector<std::string> names = namesIn(one);
    ASSERT_EQ(namesIn(three), names);
    for (const std::string& name : names) EXPECT_EQ(readWholeFile(three + "/" + name), readWholeFile(one + "/" + name)) << name;

    // The sound, encoded while the parts render and copied by the join, decodes to one process's in
    // either codec.
    for (const std::string extension : {".mp4", ".webm"}) {
        const std::string video = m.dir.file("one" + extension), joined = m.dir.file("two" + extension);
        r = halcyone(plus(tiny(m), {"--render", video, "--jobs", "1"}));
        ASSERT_EQ(r.status, 0) << r.err;
        r = halcyone(plus(tiny(m), {"--render", joined, "--jobs", "2"}));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(framesOf(joined), long(names.size()) - 1) << extension;
        const std::string sound = decodedSound(video);
        EXPECT_FALSE(sound.empty()) << extension;
        EXPECT_TRUE(decodedSound(joined) == sound) << extension;
        EXPECT_FALSE(std::filesystem::exists(joined + ".parts")) << extension;
    }
}

TEST(RenderJobs, AnInterruptKeepsTheFinishedPartsAndTheSameCommandResumes) {
    MediaFolderOptions longer = ScratchMedia::shortSongs();
    longer.songSeconds = 3.0;
    const ScratchMedia m(longer);
    const std::string out = m.dir.file("demo.mp4");
    const std::vector<std::string> command =
        plus({HALCYONE_BINARY, "--size", "320x240", "--fps", "30", "--seed", "4", "--data", m.media},
             {"--render", out, "--jobs", "3"});
    RunningProgram program;
    ASSERT_TRUE(program.start(command));
    ASSERT_TRUE(program.waitForStderr("% ", kTimeoutMs)) << program.err();
    program.signal(SIGINT);
    ASSERT_TRUE(program.wait(kTimeoutMs));
    const std::string err = program.err();
    EXPECT_EQ(program.status(), 128 + SIGINT) << err;
    EXPECT_NE(err.find("halcyone: interrupted by SIGINT: "), std::string::npos) << err;
    EXPECT_NE(err.find(" of 6 parts are finished and kept in " + out + ".parts; run the same command again"),
              std::string::npos)
        << err;
    EXPECT_FALSE(fileExists(out));
    // Only whole parts stay: no partial file of a part that was stopped.
    for (const std::string& name : namesIn(out + ".parts")) EXPECT_EQ(name.find("partial"), std::string::npos) << name;

    // A part finished by hand counts as one kept: the next run renders only the others.
    if (!fileExists(out + ".parts/part-1-of-6.mp4")) {
        const ProgramResult part = halcyone({"--size", "320x240", "--fps", "30", "--seed", "4", "--data", m.media,
                                             "--render", out + ".parts/part-1-of-6.mp4", "--part", "1/6"});
        ASSERT_EQ(part.status, 0) << part.err;
    }
    const ProgramResult again = runProgram(command, kTimeoutMs);
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.err.find("halcyone: resuming: "), std::string::npos) << again.err;
    EXPECT_NE(again.err.find(" of 6 parts in " + out + ".parts are finished and kept\n"), std::string::npos)
        << again.err;
    EXPECT_FALSE(std::filesystem::exists(out + ".parts"));

    const std::string whole = m.dir.file("whole.mp4");
    const ProgramResult one = halcyone({"--size", "320x240", "--fps", "30", "--seed", "4", "--data", m.media,
                                        "--render", whole, "--jobs", "1"});
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(framesOf(out), framesOf(whole));
    EXPECT_TRUE(decodedSound(out) == decodedSound(whole));
}

TEST(RenderJobs, AResumedFramesRenderClearsWhatAStoppedPartLeft) {
    const ScratchMedia m;
    const std::string dir = m.dir.file("frames"), whole = m.dir.file("whole");
    ASSERT_EQ(halcyone(plus(tiny(m), {"--frames", whole, "--jobs", "1"})).status, 0);
    // Part 2 finished; part 1 stopped after a few frames (no record), part 3 never started.
    ASSERT_EQ(halcyone(plus(tiny(m), {"--frames", dir, "--part", "2/3"})).status, 0);
    ASSERT_EQ(halcyone(plus(tiny(m), {"--frames", dir, "--part", "1/3", "--to", "500"})).status, 0);
    std::filesystem::remove(dir + "/part-1-of-3.txt");
    const ProgramResult r = halcyone(plus(tiny(m), {"--frames", dir, "--jobs", "2"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("halcyone: resuming: 1 of 3 parts in " + dir + " are finished and kept"), std::string::npos)
        << r.err;
    const std::vector<std::string> names = namesIn(whole);
    ASSERT_EQ(namesIn(dir), names);
    for (const std::string& name : names) EXPECT_EQ(readWholeFile(dir + "/" + name), readWholeFile(whole + "/" + name)) << name;
}

// A part that cannot write one of its frames fails with its own reason and stops the render; what
// it wrote is cleared, never said to be kept, and the same command renders it again once the way is
// clear.
TEST(RenderJobs, AFailedPartSaysWhyAndTheSameCommandRendersItAgain) {
    const ScratchMedia m;
    const std::string dir = m.dir.file("frames"), whole = m.dir.file("whole");
    ASSERT_EQ(halcyone(plus(tiny(m), {"--frames", whole, "--jobs", "1"})).status, 0);
    // A folder that is not empty, where part 1 of 4 must write its sixth frame.
    const std::string blocked = dir + "/" + OfflineOutput::frameFileName(5);
    std::filesystem::create_directories(blocked + "/inside");
    ProgramResult r = halcyone(plus(tiny(m), {"--frames", dir, "--jobs", "2"}));
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("halcyone: part 1 of 4 failed (exit status 1): cannot write " + blocked + ": "),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("are kept in " + dir + " (remove them"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("parts are finished and kept in " + dir + "; run the same command again"), std::string::npos)
        << r.err;
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(fileExists(dir + "/" + OfflineOutput::frameFileName(i))) << i;

    std::filesystem::remove_all(blocked);
    r = halcyone(plus(tiny(m), {"--frames", dir, "--jobs", "2"}));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> names = namesIn(whole);
    ASSERT_EQ(namesIn(dir), names);
    for (const std::string& name : names) EXPECT_EQ(readWholeFile(dir + "/" + name), readWholeFile(whole + "/" + name)) << name;
}

// Without --jobs a render takes as many processes as keep the cores it may use busy, and tells its
// progress as --progress-lines asks; on one core (taskset) it is one process.
TEST(RenderJobs, WithoutJobsARenderTakesThePartsThatKeepItsCoresBusy) {
    const ScratchMedia m;
    const int jobs = defaultRenderShare(160, 120).jobs;
    const std::string dir = m.dir.file("frames");
    ProgramResult r = halcyone(plus(tiny(m), {"--frames", dir, "--progress-lines"}));
    ASSERT_EQ(r.status, 0) << r.err;
    const long frames = long(namesIn(dir).size()) - 1;  // and sound.wav
    if (jobs > 1)
        EXPECT_NE(r.err.find("in " + std::to_string(partsForJobs(jobs, frames)) + " parts side by side"),
                  std::string::npos)
            << r.err;
    else
        EXPECT_EQ(r.err.find("parts side by side"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("halcyone-progress " + std::to_string(frames) + " " + std::to_string(frames) + "\n"),
              std::string::npos)
        << r.err;

    if (!fileExists("/usr/bin/taskset")) GTEST_SKIP() << "no /usr/bin/taskset (util-linux) to give it one core";
    const std::string single = m.dir.file("single");
    r = runProgram(plus({"/usr/bin/taskset", "-c", "0", HALCYONE_BINARY}, plus(tiny(m), {"--frames", single})),
                   kTimeoutMs);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("parts side by side"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("halcyone: wrote " + single + "/: " + std::to_string(frames) + " frames"), std::string::npos)
        << r.err;
    EXPECT_EQ(namesIn(single), namesIn(dir));
}
