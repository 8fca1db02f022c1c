#include "offline/render_jobs.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "audio/sound.h"          // Required for: Sound::nameEachFaultOnce
#include "io/output_target.h"     // Required for: whyNotReplaceable
#include "io/png_sequence.h"      // Required for: PngSequence::fileName
#include "io/progress_bar.h"      // Required for: ProgressBar
#include "io/staged_path.h"       // Required for: StagedPath
#include "io/video_container.h"   // Required for: videoContainerFor, videoContainerList, videoCodecName
#include "io/wav_writer.h"        // Required for: WavWriter
#include "offline/join.h"         // Required for: joinParts, probePart
#include "offline/offline_render.h"  // Required for: runOfflineRender
#include "offline/part_words.h"   // Required for: partWords
#include "offline/range_sound.h"  // Required for: planRange, mixRangeSound
#include "offline/render_part.h"
#include "offline/sound_ahead.h"  // Required for: SoundAhead
#include "os/boot_ticks.h"      // Required for: bootTickCount
#include "os/child_process.h"   // Required for: ChildProcess
#include "os/cpu_count.h"       // Required for: usableCpuCount
#include "os/file_io.h"         // Required for: closeFile
#include "os/file_lock.h"       // Required for: FileLock
#include "os/file_status.h"     // Required for: fileStatus
#include "os/interrupt.h"       // Required for: catchInterrupt, interruptRequested, endAsInterrupted
#include "os/memory_size.h"     // Required for: availableMemoryBytes
#include "os/printable_name.h"  // Required for: printableName
#include "os/program_folder.h"  // Required for: programPath
#include "os/terminal.h"        // Required for: isTerminal
#include "shell/command_line.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kPollMs = 100;
// A part told to stop finishes the frame it draws and closes its file.
constexpr int kStopMs = 30000;

void say(const std::string& line) { std::fprintf(stderr, "halcyone: %s\n", printableName(line).c_str()); }

bool exists(const std::string& path) {
    const FileStatus status = fileStatus(path);
    return status.kind != FileKind::Missing && status.kind != FileKind::DanglingLink;
}

// What every part of this render is, and where they go.
struct Plan {
    bool video = true;
    std::string output;  // OUT, or DIR for frames
    std::string folder;  // where the parts are: OUT.parts, or DIR
    std::string extension;  // a video part's: ".mp4" or ".webm"
    RangeRequest range;
    FrameSpan frames;
    PartRecord shared;  // what every part records alike (its index and span aside)
    int parts = 0;
    int jobs = 0;
    bool progressLines = false;  // the whole render's progress as lines for a program to read
    std::vector<std::string> childOptions;  // what each child is told besides its part and output

    std::string videoPart(int k) const { return folder + "/" + partName(k, parts) + extension; }
    FrameSpan span(int k) const { return partSpan(frames, k, parts); }
};

// A finished part of frames: its record, every frame and its sound.
bool framesPartWhole(const Plan& plan, int k, const PartRecord& record) {
    if (!record.differenceFrom(plan.shared).empty()) return false;
    const FrameSpan span = plan.span(k);
    if (record.span.first != span.first || record.span.end != span.end) return false;
    if (!exists(plan.folder + "/" + partSoundFileName(k, plan.parts))) return false;
    for (std::int64_t i = span.first; i < span.end; ++i)
        if (!exists(plan.folder + "/" + PngSequence::fileName(i - plan.frames.first))) return false;
    return true;
}

// What an unfinished part of frames left: removed, so that it starts again clean. Only names of its
// own: its frames, its sound and their temporaries.
void clearFramesPart(const Plan& plan, int k) {
    const FrameSpan span = plan.span(k);
    std::error_code ignored;
    for (std::int64_t i = span.first; i < span.end; ++i) {
        const std::string frame = plan.folder + "/" + PngSequence::fileName(i - plan.frames.first);
        fs::remove(fs::u8path(frame), ignored);
        fs::remove(fs::u8path(StagedPath::temporaryFor(frame)), ignored);
    }
    const std::string sound = plan.folder + "/" + partSoundFileName(k, plan.parts);
    fs::remove(fs::u8path(sound), ignored);
    fs::remove(fs::u8path(StagedPath::temporaryFor(sound)), ignored);
}

// "part-2-of-8.mp4" -> 8; 0 for any other name.
int partCountInName(const std::string& name, const std::string& suffix) {
    int k = 0, n = 0;
    char rest[64] = {0};
    if (std::sscanf(name.c_str(), "part-%d-of-%d%63s", &k, &n, rest) != 3) return 0;
    return rest == suffix && k >= 1 && k <= n ? n : 0;
}

// The parts an earlier run of this same command left: their count is adopted (the machine may
// have changed since, and parts of different counts do not fit together), and the finished ones
// are kept. False with a one-line reason when the folder holds parts of another render.
bool findEarlierParts(Plan* plan, std::vector<bool>* finished, std::string* error) {
    std::error_code failed;
    const std::string suffix = plan->video ? plan->extension : ".txt";
    int earlier = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::u8path(plan->folder), failed)) {
        const int n = partCountInName(entry.path().filename().u8string(), suffix);
        if (n > 0) earlier = earlier == 0 ? n : std::min(earlier, n);
    }
    if (earlier > 0) plan->parts = earlier;
    finished->assign(size_t(plan->parts) + 1, false);
    if (earlier == 0) return true;
    plan->shared.parts = plan->parts;
    StagedPath scratch;
    if (plan->video) {
        const int fd = scratch.createTemporary(plan->folder + "/probe");
        if (fd < 0) {
            *error = "cannot write into " + plan->folder + ": " + std::strerror(errno);
            return false;
        }
        closeFile(fd);
    }
    for (int k = 1; k <= plan->parts; ++k) {
        const std::string path =
            plan->video ? plan->videoPart(k) : plan->folder + "/" + partRecordFileName(k, plan->parts);
        if (!exists(path)) continue;
        PartRecord record;
        bool whole = false;
        if (plan->video) {
            ProbedPart probed;
            std::string fault;
            if (probePart(path, scratch.temporary(), &probed, &fault)) {
                record = probed.record;
                whole = probed.whole();
            } else {
                // Not a part at all (cut short before its index was written, say): rendered again.
                fs::remove(fs::u8path(path), failed);
                continue;
            }
        } else if (!readPartRecord(path, &record)) {
            continue;
        }
        const std::string difference = record.differenceFrom(plan->shared);
        if (!difference.empty()) {
            *error = plan->folder + " holds parts of another render (" + path + ": " + difference +
                     "); remove them or render elsewhere";
            return false;
        }
        const FrameSpan span = plan->span(k);
        whole = whole && record.span.first == span.first && record.span.end == span.end;
        if (!plan->video) whole = framesPartWhole(*plan, k, record);
        (*finished)[size_t(k)] = whole;
        if (!whole && plan->video) fs::remove(fs::u8path(path), failed);
    }
    return true;
}

// A part's leftovers after it was stopped: its partial video, or its unfinished frames.
void clearUnfinished(const Plan& plan, const std::vector<bool>& finished) {
    std::error_code ignored;
    for (int k = 1; k <= plan.parts; ++k) {
        if (finished[size_t(k)]) continue;
        if (!plan.video) {
            clearFramesPart(plan, k);
            continue;
        }
        const std::string stem = partName(k, plan.parts) + ".partial";
        for (const fs::directory_entry& entry : fs::directory_iterator(fs::u8path(plan.folder), ignored)) {
            const std::string name = entry.path().filename().u8string();
            if (name.compare(0, stem.size(), stem) == 0) fs::remove(entry.path(), ignored);
        }
    }
}

// One part being rendered by a child.
struct Running {
    int part = 0;
    std::unique_ptr<ChildProcess> child;
};

// The frames a child has written so far, from its last progress line.
long framesDone(const ChildProcess& child) {
    const std::string tail = child.errorTail();
    const size_t at = tail.rfind(ProgressBar::kMachineLinePrefix);
    if (at == std::string::npos) return 0;
    return std::atol(tail.c_str() + at + std::strlen(ProgressBar::kMachineLinePrefix));
}

// The parts' warnings about the media (a picture that cannot be read, no font), each said once,
// since every part reads the same pictures. The songs' are this process's own: it reads them too,
// for the render's length and its sound.
void relayWarnings(const ChildProcess& child, ProgressBar* progress, std::set<std::string>* said) {
    const std::string tail = child.errorTail();
    size_t from = 0;
    for (size_t end; (end = tail.find('\n', from)) != std::string::npos; from = end + 1) {
        const std::string line = tail.substr(from, end - from);
        if (line.rfind("halcyone: picture ", 0) != 0 && line.rfind("halcyone: warning: ", 0) != 0) continue;
        if (!said->insert(line).second) continue;
        progress->endLine();
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

std::vector<std::string> childArguments(const Plan& plan, int k) {
    std::vector<std::string> argv = {programPath()};
    argv.push_back(plan.video ? "--render" : "--frames");
    argv.push_back(plan.video ? plan.videoPart(k) : plan.folder);
    argv.push_back("--part");
    argv.push_back(std::to_string(k) + "/" + std::to_string(plan.parts));
    argv.insert(argv.end(), plan.childOptions.begin(), plan.childOptions.end());
    return argv;
}

enum class RunEnd { Finished, Interrupted, Failed };

// Runs the parts not yet finished, `jobs` at a time, with one progress bar for the whole render.
RunEnd runParts(const Plan& plan, std::vector<bool>* finished, std::string* error) {
    std::vector<int> pending;
    long doneBefore = 0;
    for (int k = 1; k <= plan.parts; ++k) {
        if ((*finished)[size_t(k)])
            doneBefore += long(plan.span(k).count());
        else
            pending.push_back(k);
    }
    ProgressBar progress(stderr, isTerminal(stderr), long(plan.frames.count()));
    progress.setColumns(ProgressBar::terminalColumns(stderr, std::getenv("COLUMNS")));
    progress.setMachineLines(plan.progressLines);
    const Clock::time_point start = Clock::now();
    auto elapsed = [&start] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    std::vector<Running> running;
    std::set<std::string> warned;
    RunEnd end = RunEnd::Finished;
    std::reverse(pending.begin(), pending.end());
    while (!pending.empty() || !running.empty()) {
        while (end == RunEnd::Finished && !pending.empty() && int(running.size()) < plan.jobs &&
               !interruptRequested()) {
            Running r;
            r.part = pending.back();
            pending.pop_back();
            r.child.reset(new ChildProcess);
            const int spawned = r.child->start(childArguments(plan, r.part));
            if (spawned != 0) {
                *error = "cannot start the part " + std::to_string(r.part) + " of " + std::to_string(plan.parts) +
                         ": " + std::strerror(spawned);
                end = RunEnd::Failed;
                break;
            }
            running.push_back(std::move(r));
        }
        if (end == RunEnd::Finished && interruptRequested()) end = RunEnd::Interrupted;
        if (end != RunEnd::Finished) {
            // Every part still running is told to stop; what they leave is cleared afterwards.
            for (Running& r : running) r.child->terminate();
            for (Running& r : running) {
                int code = 0;
                std::string how;
                if (!r.child->wait(kStopMs, &code, &how)) r.child->kill();
            }
            running.clear();
            break;
        }
        long done = doneBefore;
        for (size_t i = 0; i < running.size();) {
            int code = 0;
            std::string how;
            const bool ended = running[i].child->wait(0, &code, &how);
            relayWarnings(*running[i].child, &progress, &warned);
            if (!ended) {
                done += framesDone(*running[i].child);
                ++i;
                continue;
            }
            const int k = running[i].part;
            if (code != 0) {
                const PartWords said = partWords(running[i].child->errorTail(), warned);
                const std::string name = "part " + std::to_string(k) + " of " + std::to_string(plan.parts);
                if (!said.before.empty()) {
                    progress.endLine();
                    std::fprintf(stderr, "halcyone: %s said:\n", name.c_str());
                    for (const std::string& line : said.before)
                        std::fprintf(stderr, "  %s\n", printableName(line).c_str());
                }
                *error = name + " failed (" + how + ")" + (said.last.empty() ? "" : ": " + said.last);
                end = RunEnd::Failed;
            } else {
                (*finished)[size_t(k)] = true;
                doneBefore += long(plan.span(k).count());
                done += long(plan.span(k).count());
            }
            running.erase(running.begin() + std::ptrdiff_t(i));
        }
        progress.update(done, elapsed());
        if (end == RunEnd::Finished && (!pending.empty() || !running.empty()))
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    progress.finish(doneBefore, elapsed());
    return end;
}

// The sound of the whole range beside the frames, mixed once: what a single render writes.
bool writeWholeSound(const Plan& plan, std::string* error) {
    WavWriter wav;
    if (!wav.open(plan.folder + "/sound.wav", rangeSoundRate(), rangeSoundChannels(), error)) return false;
    bool written = true;
    const bool mixed = mixRangeSound(
        plan.range, plan.frames,
        [&](const float* samples, std::int64_t frames) { return written = wav.write(samples, frames, error); },
        error);
    if (!mixed || !written) {
        wav.discard();
        return false;
    }
    return wav.close(error);
}

int finishFrames(const Plan& plan) {
    std::string error;
    if (!writeWholeSound(plan, &error)) {
        say(error);
        return 1;
    }
    std::error_code ignored;
    for (int k = 1; k <= plan.parts; ++k) {
        fs::remove(fs::u8path(plan.folder + "/" + partSoundFileName(k, plan.parts)), ignored);
        fs::remove(fs::u8path(plan.folder + "/" + partRecordFileName(k, plan.parts)), ignored);
    }
    say("wrote " + plan.output + "/: " + std::to_string(plan.frames.count()) + " frames at " +
        std::to_string(plan.range.fps) + " fps, " + std::to_string(plan.shared.width) + "x" +
        std::to_string(plan.shared.height) + ", in " + std::to_string(plan.parts) + " parts side by side");
    return 0;
}

int finishVideo(const Plan& plan, const std::string& version, const std::string& soundFile) {
    JoinRequest join;
    join.output = plan.output;
    join.dataDir = plan.range.dataDir;
    join.programVersion = version;
    join.soundFile = soundFile;
    for (int k = 1; k <= plan.parts; ++k) join.parts.push_back(plan.videoPart(k));
    const int status = joinParts(join);
    std::error_code ignored;
    fs::remove(fs::u8path(soundFile), ignored);
    if (status != 0) {
        say("the parts stay in " + plan.folder + ": join them with --join, or run the same command again");
        return status;
    }
    for (const std::string& part : join.parts) fs::remove(fs::u8path(part), ignored);
    return 0;
}

int finishedCount(const std::vector<bool>& finished) { return int(std::count(finished.begin(), finished.end(), true)); }

}  // namespace

JobShare defaultRenderShare(int width, int height) {
    return defaultJobShare(usableCpuCount(), availableMemoryBytes(), width, height);
}

int runRenderJobs(const CommandLine& c) {
    const int width = c.sizeGiven ? c.outWidth : c.width;
    const int height = c.sizeGiven ? c.outHeight : c.height;
    // Without --jobs (or with "auto"): as many as keep the cores busy, one process on one core.
    JobShare share = c.jobs > 0 ? JobShare{c.jobs, threadsPerJob(usableCpuCount(), c.jobs)}
                                : defaultRenderShare(width, height);
    if (c.threads > 0) share.threads = c.threads;
    const int jobs = share.jobs;
    if (jobs == 1) return runOfflineRender(c);
    endAtOnceOnInterrupt("start-up; nothing was written");
    ignoreBrokenPipes();

    Plan plan;
    plan.video = !c.renderFile.empty();
    plan.output = plan.video ? c.renderFile : c.framesDir;
    if (plan.video && videoContainerFor(plan.output) == nullptr) {
        say("--render " + plan.output + ": the name must end in " + videoContainerList());
        return 2;
    }
    if (plan.video && (width % 2 != 0 || height % 2 != 0)) {
        say("a video needs an even width and height (" + std::to_string(width) + "x" + std::to_string(height) +
            " given); use --size");
        return 2;
    }
    // A name that must not be replaced is refused before anything is drawn, as by one process.
    const std::string notReplaceable = plan.video ? whyNotReplaceable(plan.output) : std::string();
    if (!notReplaceable.empty()) {
        say("cannot write " + plan.output + ": " + notReplaceable);
        return 1;
    }
    // Parts are asked for by --jobs; without it they are only the faster way, and one process
    // renders where they cannot run.
    std::string error;
    if (programPath().empty()) {
        if (!c.jobsGiven) return runOfflineRender(c);
        say("cannot start the parts: the system does not say where this program is; use --jobs 1");
        return 1;
    }
    // A join checks every part with ffprobe: without it, parts would be drawn that no join can take.
    if (plan.video && !partProbeAvailable(&error)) {
        if (!c.jobsGiven) {
            say(error + ": rendering in one process, not in parts");
            return runOfflineRender(c);
        }
        say("cannot join parts: " + error + "; use --jobs 1");
        return 1;
    }
    const std::uint32_t seed = c.seedGiven ? c.seed : bootTickCount();
    // The songs are read here for the length, and again for the sound at the end.
    Sound::nameEachFaultOnce();
    plan.range.seed = seed;
    plan.range.music = !c.noMusic;
    plan.range.dataDir = c.dataDir;
    plan.range.fps = c.fps;
    plan.range.fromMs = c.fromGiven ? c.fromMs : -1;
    plan.range.toMs = c.toGiven ? c.toMs : -1;
    if (!planRange(plan.range, &plan.frames, &error)) {
        say(error);
        return 2;
    }
    plan.jobs = jobs;
    plan.parts = partsForJobs(jobs, plan.frames.count());
    plan.progressLines = c.progressLines;
    if (plan.parts == 1 && !c.jobsGiven) {
        // A single frame: one process, of the same seed.
        CommandLine single = c;
        single.seedGiven = true;
        single.seed = seed;
        return runOfflineRender(single);
    }
    std::fprintf(stderr, "halcyone: seed %u\n", seed);
    plan.extension = videoCodecName(plan.output) == "vp9" ? ".webm" : ".mp4";
    plan.folder = plan.video ? plan.output + ".parts" : plan.output;
    PartRecord& shared = plan.shared;
    shared.version = c.programVersion;
    shared.seed = seed;
    shared.width = width;
    shared.height = height;
    shared.fps = c.fps;
    shared.fsaa = c.fsaaSamples;
    shared.music = !c.noMusic;
    shared.media = mediaFingerprint(c.dataDir);
    shared.range = plan.frames;
    shared.parts = plan.parts;
    plan.childOptions = {"--seed",  std::to_string(seed),          "--size", std::to_string(width) + "x" + std::to_string(height),
                         "--fps",   std::to_string(c.fps),         "--fsaa", std::to_string(c.fsaaSamples),
                         "--data",  c.dataDir,                     "--threads",
                         std::to_string(share.threads), "--progress-lines"};
    if (c.fromGiven) plan.childOptions.insert(plan.childOptions.end(), {"--from", std::to_string(c.fromMs)});
    if (c.toGiven) plan.childOptions.insert(plan.childOptions.end(), {"--to", std::to_string(c.toMs)});
    if (c.noMusic) plan.childOptions.push_back("--no-music");

    std::error_code failed;
    // A video's parts go beside it, in a folder of its own: the folder OUT is in must exist, as for
    // one process. A folder of frames is made with all it needs, as by one process.
    if (plan.video)
        fs::create_directory(fs::u8path(plan.folder), failed);
    else
        fs::create_directories(fs::u8path(plan.folder), failed);
    if (fileStatus(plan.folder).kind != FileKind::Folder) {
        say("cannot write " + (plan.video ? plan.output : "frames to " + plan.output) + ": cannot make " +
            plan.folder + ": " + (failed ? failed.message() : std::string("it is not a folder")));
        return 1;
    }
    // The folder is this render's alone while it runs; its parts claim their own names in it.
    FileLock claim;
    if (!claim.acquire(plan.folder + "/.halcyone-render.lock")) {
        say("cannot write " + (plan.video ? plan.output : "frames to " + plan.output) + ": " +
            (errno == EWOULDBLOCK ? "another render is writing into " + plan.folder
                                  : "cannot claim " + plan.folder + ": " + std::strerror(errno)));
        return 1;
    }
    std::vector<bool> finished;
    if (!findEarlierParts(&plan, &finished, &error)) {
        say(error);
        return 1;
    }
    const int kept = finishedCount(finished);
    if (!plan.video && kept == 0 &&
        (exists(plan.folder + "/" + PngSequence::fileName(0)) || exists(plan.folder + "/sound.wav"))) {
        say("cannot write frames to " + plan.output +
            ": it holds an earlier render (0000000.png or sound.wav); remove it or choose another folder");
        return 1;
    }
    if (!plan.video && exists(plan.folder + "/sound.wav")) {
        say("cannot write frames to " + plan.output + ": it holds a finished render (sound.wav)");
        return 1;
    }
    clearUnfinished(plan, finished);
    if (kept > 0)
        say("resuming: " + std::to_string(kept) + " of " + std::to_string(plan.parts) + " parts in " + plan.folder +
            " are finished and kept");

    catchInterrupt();
    // The sound is encoded while the parts render, so that the join only copies it.
    SoundAhead soundAhead;
    const std::string soundFile =
        plan.video ? plan.folder + "/sound" + videoContainerFor(plan.output)->extension : std::string();
    if (plan.video && !soundAhead.start(plan.range, plan.frames, soundFile, &error)) {
        say(error);
        return 1;
    }
    RunEnd end = runParts(plan, &finished, &error);
    clearUnfinished(plan, finished);
    if (end == RunEnd::Finished && plan.video && !soundAhead.finish(&error))
        end = interruptRequested() ? RunEnd::Interrupted : RunEnd::Failed;
    if (end != RunEnd::Finished) {
        soundAhead.stop();
        // A seed drawn by this run must be given to the next, or its parts would be of another render.
        const std::string again =
            c.seedGiven ? std::string("the same command") : "the same command with --seed " + std::to_string(seed);
        const std::string keptLine = std::to_string(finishedCount(finished)) + " of " + std::to_string(plan.parts) +
                                     " parts are finished and kept in " + plan.folder + "; run " + again +
                                     " again to render the rest";
        claim.release();
        if (end == RunEnd::Interrupted) {
            say(std::string("interrupted by ") + interruptName() + ": " + keptLine);
            std::fflush(stderr);
            endAsInterrupted();
            return 1;
        }
        say(error + "; " + keptLine);
        return 1;
    }
    const int status = plan.video ? finishVideo(plan, c.programVersion, soundFile) : finishFrames(plan);
    claim.release();
    // The parts are joined and gone: so goes their folder, unless something else is in it.
    if (status == 0 && plan.video) fs::remove(fs::u8path(plan.folder), failed);
    return status;
}
