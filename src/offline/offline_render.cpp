#include "offline/offline_render.h"

#include "platform/gl_headers.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "audio/sound.h"         // Required for: Track::play
#include "io/output_target.h"    // Required for: whyNotReplaceable
#include "io/progress_bar.h"     // Required for: ProgressBar
#include "io/video_container.h"  // Required for: videoContainerFor, videoContainerList
#include "offline/offline_mix.h"
#include "offline/offline_timeline.h"
#include "offline/render_part.h"
#include "os/boot_ticks.h"   // Required for: bootTickCount
#include "os/cpu_time.h"     // Required for: processTreeCpuSeconds
#include "os/environment.h"  // Required for: environmentValue, setEnvironmentValue
#include "os/heap_policy.h"  // Required for: keepFreedHeapForReuse
#include "os/interrupt.h"  // Required for: catchInterrupt, endAtOnceOnInterrupt, ignoreBrokenPipes, interruptRequested
#include "os/printable_name.h"        // Required for: printableName
#include "os/terminal.h"              // Required for: isTerminal
#include "platform/demo_clock.h"      // Required for: ManualClockSource, demoClock
#include "platform/framebuffer.h"     // Required for: DelayedReadback
#include "platform/gl_window.h"       // Required for: glWindow
#include "platform/loading_screen.h"  // Required for: renderLoadingFrame
#include "run/demo_globals.h"         // Required for: tracks, clearColour
#include "run/demo_settings.h"        // Required for: DemoSettings
#include "run/run_plan.h"             // Required for: RunPlan
#include "shell/command_line.h"       // Required for: CommandLine
#include "shell/frame.h"              // Required for: drawDemoFrame, finishDemoFrame
#include "shell/media_paths.h"        // Required for: setDataDir, dataDir
#include "shell/platform_glue.h"      // Required for: buildFonts, handBoxPiecesToWindow
#include "shell/run_setup.h"          // Required for: RunSetupHooks, setUpRun

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The loading frames are drawn as in the real-time run, unseen: they leave GL state behind (matrices,
// colour, texturing) that the first frames of the demo start from.
void loadingProgress(float value, void*) {
    if (value > 0.0f) renderLoadingFrame(value, clearColour);
}

std::string clockText(std::int64_t ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld.%03lld", (long long)(ms / 60000), (long long)(ms / 1000 % 60),
                  (long long)(ms % 1000));
    return text;
}

// Everything one render holds from its opening to its close.
struct Render {
    explicit Render(const OfflineJob& j) : job(j) {}
    OfflineJob job;  // a part's --from becomes its first frame's time, for the messages
    OfflineMix mix;
    OfflineTimeline timeline;
    std::int64_t expectedFrames = 0;  // frames to write, unless interrupted
    OfflineOutput output;
    ManualClockSource manual;
    std::string error;  // the failure's one-line reason
    PartRecord part;    // with --part: what the part records about itself
};

// What the frame loop leaves for the close.
struct FramesRun {
    bool ok = true;
    std::int64_t lastFrame = 0;  // the last frame drawn
    Clock::time_point prerollStart;
    Clock::time_point outputStart;
    double cpuAtOutputStart = 0.0;
};

// How a render ends. Each way has its row in kEndings below.
enum class Ending {
    Refused,      // the job asks for what this demo cannot give (a bad command line)
    Failed,       // nothing is kept
    NothingKept,  // interrupted before the first frame was written
    NotClosed,    // interrupted, and what was written could not be closed properly
    KeptVideo,    // interrupted: the part rendered stays under the partial name
    KeptFrames,   // interrupted: the frames so far and their sound stay
    KeptNothing,  // interrupted while measuring: nothing was to be kept
    Wrote,        // the output has its name
    Measured,     // nothing was to be written
};

// "interrupted by SIGTERM": the signal that stopped the render.
std::string interruptedBy() { return std::string("interrupted by ") + interruptName(); }

// What an ending's message may mention.
struct EndingFacts {
    const Render& render;
    std::int64_t frames;  // frames written
    std::string where;    // where an interrupted render's part is
};

struct EndingRow {
    Ending ending;
    int status;                                  // the process exit status
    bool interrupted;                            // the caller then ends the process as SIGINT would
    std::string (*message)(const EndingFacts&);  // the line after "halcyone: "; null for none
};

const EndingRow kEndings[] = {
    {Ending::Refused, 2, false, [](const EndingFacts& f) { return f.render.error; }},
    {Ending::Failed, 1, false, [](const EndingFacts& f) { return f.render.error; }},
    {Ending::NothingKept, 1, true,
     [](const EndingFacts&) { return interruptedBy() + " before the first frame was written; nothing was kept"; }},
    {Ending::NotClosed, 1, true, [](const EndingFacts& f) { return interruptedBy() + ", and " + f.render.error; }},
    {Ending::KeptVideo, 1, true,
     [](const EndingFacts& f) {
         return interruptedBy() + " after " + std::to_string(f.frames) + " frames: the part rendered is in " + f.where;
     }},
    {Ending::KeptFrames, 1, true,
     [](const EndingFacts& f) {
         return interruptedBy() + " after " + std::to_string(f.frames) + " frames: they and their sound are in " +
                f.where;
     }},
    {Ending::KeptNothing, 1, true, nullptr},
    {Ending::Wrote, 0, false,
     [](const EndingFacts& f) {
         const OfflineJob& job = f.render.job;
         return "wrote " + (job.output == OfflineOutputKind::Frames ? job.path + "/" : job.path) + ": " +
                std::to_string(f.frames) + " frames at " + std::to_string(job.fps) + " fps, " +
                std::to_string(job.width) + "x" + std::to_string(job.height) + ", " +
                clockText(f.frames * 1000 / job.fps) + " of the time line from " +
                clockText(f.render.timeline.firstFrame * 1000 / job.fps);
     }},
    {Ending::Measured, 0, false, nullptr},
};

// Says how the render ended and gives its result. A render that failed or was refused reports no
// figures: nothing of it is kept.
OfflineResult endRender(Ending ending, const EndingFacts& facts, OfflineResult result) {
    for (const EndingRow& row : kEndings) {
        if (row.ending != ending) continue;
        if (row.message != nullptr) std::fprintf(stderr, "halcyone: %s\n", printableName(row.message(facts)).c_str());
        if (row.status != 0 && !row.interrupted) result = OfflineResult();
        result.status = row.status;
        result.interrupted = row.interrupted;
        return result;
    }
    return result;
}

// An end before the first frame: nothing was drawn or written.
OfflineResult endEarly(const Render& render, Ending ending) {
    return endRender(ending, {render, 0, ""}, OfflineResult());
}

// --- Opening ---

// The real-time run's settings for this job.
void applySettings(const OfflineJob& job) {
    DemoSettings.width = job.width;
    DemoSettings.height = job.height;
    DemoSettings.fullscreen = false;
    DemoSettings.musicEnabled = job.music;
    DemoSettings.fsaaSamples = job.samples;
    DemoSettings.runConfirmed = true;
    setDataDir(job.dataDir);
}

// The real-time start-up without a window or device: GL, the sound, the fonts, the loading frames and
// the run's set-up.
bool startUp(Render* r) {
    if (!glWindow.create(offscreenWindow(r->job.width, r->job.height, r->job.samples))) {
        r->error = glWindow.error();
        return false;
    }
    if (!r->mix.start(r->job.music, &r->error)) return false;
    buildFonts();
    handBoxPiecesToWindow();
    renderLoadingFrame(0.0f, clearColour);
    RunSetupHooks hooks;
    hooks.progress = loadingProgress;
    setUpRun(r->job.seed, hooks);
    return true;
}

// --part: only the part's span of the frames is written; what it records of itself.
bool planPart(Render* r, const FrameSpan& range) {
    OfflineJob& job = r->job;
    const std::string name = "--part " + std::to_string(job.partIndex) + "/" + std::to_string(job.partCount);
    if (range.count() < job.partCount) {
        r->error = name + ": the time line holds " + std::to_string(range.count()) + " frames at " +
                   std::to_string(job.fps) + " fps, fewer than the " + std::to_string(job.partCount) + " parts";
        return false;
    }
    const FrameSpan span = partSpan(range, job.partIndex, job.partCount);
    r->timeline.firstFrame = span.first;
    r->timeline.endFrame = span.end;
    r->expectedFrames = span.count();
    if (span.first > 0) job.fromMs = int(span.first * 1000 / job.fps);
    PartRecord& part = r->part;
    part.version = job.programVersion;
    part.seed = job.seed;
    part.width = job.width;
    part.height = job.height;
    part.fps = job.fps;
    part.fsaa = job.samples;
    part.music = job.music;
    part.media = mediaFingerprint(job.dataDir);
    part.range = range;
    part.span = span;
    part.part = job.partIndex;
    part.parts = job.partCount;
    const GLubyte* renderer = glGetString(GL_RENDERER);
    const GLubyte* version = glGetString(GL_VERSION);
    part.renderer = std::string(renderer != nullptr ? reinterpret_cast<const char*>(renderer) : "unknown") + "; " +
                    (version != nullptr ? reinterpret_cast<const char*>(version) : "unknown");
    return true;
}

// The frames to draw and to write, now that the demo's length is known. False when --from/--to hold
// none of them.
bool planFrames(Render* r) {
    const OfflineJob& job = r->job;
    const int demoEndMs = RunPlan.effectWindow[1].endMs + RunPlan.endTailMs;
    if (job.fromMs >= 0 && job.fromMs >= demoEndMs) {
        r->error = "--from " + std::to_string(job.fromMs) + " lies beyond the end of the demo (" +
                   std::to_string(demoEndMs) + " ms with this seed and these songs)";
        return false;
    }
    r->timeline = OfflineTimeline::make(job.fps, r->mix.sampleRate(), job.fromMs, job.toMs);
    const std::int64_t lastFrameEnd = std::min(r->timeline.endFrame, r->timeline.framesUntil(demoEndMs));
    if (lastFrameEnd <= r->timeline.firstFrame) {
        r->error = "no frame at " + std::to_string(job.fps) + " fps lies between --from " + std::to_string(job.fromMs) +
                   " and the end (" + std::to_string(job.toMs >= 0 ? std::min(job.toMs, demoEndMs) : demoEndMs) +
                   " ms)";
        return false;
    }
    r->expectedFrames = lastFrameEnd - r->timeline.firstFrame;
    if (job.partCount > 0) return planPart(r, {r->timeline.firstFrame, lastFrameEnd});
    return true;
}

bool openOutput(Render* r) {
    VideoFormat format;
    format.width = r->job.width;
    format.height = r->job.height;
    format.fps = r->job.fps;
    format.sampleRate = r->mix.sampleRate();
    format.channels = r->mix.channels();
    // From here on a signal only asks the loop to stop, so that what is written gets closed properly.
    catchInterrupt();
    OfflineOutputNaming naming;
    if (r->job.partCount > 0) {
        const PartRecord& part = r->part;
        naming.firstFrameIndex = part.span.first - part.range.first;
        naming.soundFileName = partSoundFileName(part.part, part.parts);
        naming.claimFileName = partClaimFileName(part.part, part.parts);
        naming.videoOnly = true;
        naming.part = true;
        naming.videoArguments = {"-metadata", "comment=" + part.text()};
    }
    if (r->job.threads > 0) naming.videoArguments.insert(naming.videoArguments.end(), {"-threads", std::to_string(r->job.threads)});
    return r->output.open(r->job.output, r->job.path, format, &r->error, naming);
}

// The song starts and the demo clock stands at 0, to be moved by hand.
void startClock(Render* r) {
    if (r->job.music) tracks[RunPlan.currentSong].play();
    r->manual.ticks = 0;
    demoClock.setSource(r->manual.source());
    demoClock.start();
}

// --- The frames ---

// The sound mixed up to each frame's time; what lies in the written part goes to the output.
class SoundFeed {
public:
    explicit SoundFeed(std::int64_t firstWritten) : firstWritten_(firstWritten) {}

    // Mixes up to `until` (sound frames).
    bool mixUpTo(std::int64_t until, Render* r) {
        if (until <= mixed_) return true;
        r->mix.mix(until - mixed_, &sound_);
        const std::int64_t skip = std::max<std::int64_t>(0, firstWritten_ - mixed_);
        const std::int64_t count = until - mixed_;
        mixed_ = until;
        if (skip >= count) return true;
        return r->output.writeSound(sound_.data() + skip * r->mix.channels(), count - skip, &r->error);
    }

private:
    std::int64_t firstWritten_;
    std::int64_t mixed_ = 0;
    std::vector<float> sound_;
};

// Hands the frames drawn to the output a frame behind: the read of the frame just drawn is queued
// while the next one is drawn, and the one before it, read by now, is written.
class FrameFeed {
public:
    explicit FrameFeed(Render* r) : r_(r) {
        if (r->job.output != OfflineOutputKind::None) readback_.begin(r->job.width, r->job.height);
    }

    bool drawn() {
        glWindow.resolveFrame();
        if (r_->job.output == OfflineOutputKind::None) {
            // Measuring the drawing alone: the frame must still be rasterised, not just queued.
            glFinish();
            r_->output.writeFrame(nullptr, &r_->error);
            return true;
        }
        // The sound up to this frame is written already; the frame itself goes out a frame later.
        const std::int64_t soundAtThisFrame = r_->output.soundFramesWritten();
        const bool ok = readback_.push(write_);
        soundAtPendingFrame_ = soundAtThisFrame;
        return ok;
    }

    // The frame still waiting for its read, at the end.
    bool flush() { return readback_.flush(write_); }

private:
    Render* r_;
    DelayedReadback readback_;
    std::int64_t soundAtPendingFrame_ = 0;
    // The output copies the frame it is handed, straight from the read-back's buffer.
    const DelayedReadback::Taker write_ = [this](const unsigned char* rgba) {
        if (rgba == nullptr) {
            r_->error = "the GL driver could not give a frame back";
            return false;
        }
        return r_->output.writeFrame(rgba, soundAtPendingFrame_, &r_->error);
    };
};

// The frames before --from only advance the demo's state, drawing nothing, except the last two: they
// are drawn (clipped) for the GL state that a frame leaves to the next, which the first frame written
// must start from as in a whole render: effect two's traces are shaded (flat) as the frame before
// left it, and an outline box is lit with the normal that the last filled face left, where a frame
// that shows no box (growth at 0) leaves the normal of the frame before it.
constexpr std::int64_t kDrawnRunUpFrames = 2;

// Draws every frame up to the end of the demo, of --to or of an interruption, writing those from
// --from on, with their sound.
FramesRun runFrames(Render* r, ProgressBar* progress) {
    const OfflineJob& job = r->job;
    const OfflineTimeline& timeline = r->timeline;
    if (timeline.firstFrame > 0 && job.showProgress)
        std::fprintf(stderr, "halcyone: running the time line up to %s without drawing it\n",
                     clockText(job.fromMs).c_str());

    // The run-up to --from can take a while: it gets a progress of its own.
    ProgressBar runUp(stderr, isTerminal(stderr), long(timeline.firstFrame));
    runUp.setColumns(progress->columns());
    runUp.setLabel("run-up to " + clockText(job.fromMs) + ": ");

    SoundFeed sound(timeline.soundBefore(timeline.firstFrame));
    FrameFeed frames(r);
    FramesRun run;
    run.prerollStart = Clock::now();
    run.outputStart = run.prerollStart;
    bool scissored = false;
    std::int64_t frame = 0;
    for (;; ++frame) {
        const bool writing = frame >= timeline.firstFrame;
        if (frame == timeline.firstFrame) {
            if (scissored) glDisable(GL_SCISSOR_TEST);
            scissored = false;
            run.outputStart = Clock::now();
            run.cpuAtOutputStart = processTreeCpuSeconds();
            if (job.showProgress && frame > 0) runUp.finish(long(frame), secondsSince(run.prerollStart));
            if (job.showProgress) progress->update(0, 0.0);
        } else if (!writing && !scissored) {
            // Nothing of a frame before `from` is seen: let the rasteriser skip all but one pixel.
            glScissor(0, 0, 1, 1);
            glEnable(GL_SCISSOR_TEST);
            scissored = true;
        }
        r->manual.ticks = std::uint64_t(timeline.clockTicks(frame, std::int64_t(r->manual.ticksPerSecond)));
        if (!(run.ok = sound.mixUpTo(timeline.soundBefore(frame), r))) break;
        // The picture's own shape: a wide video shows more of the scene instead of stretching it.
        const int t = frame + kDrawnRunUpFrames < timeline.firstFrame
                          ? advanceDemoFrame()
                          : drawDemoFrame(SeekKeys{}, double(job.width) / double(job.height));
        if (writing && !(run.ok = frames.drawn())) break;
        const bool ended = finishDemoFrame(t);
        if (writing && job.showProgress)
            progress->update(long(r->output.framesWritten()), secondsSince(run.outputStart));
        else if (job.showProgress)
            runUp.update(long(frame + 1), secondsSince(run.prerollStart));
        if (ended || frame + 1 >= timeline.endFrame || interruptRequested()) break;
    }
    run.lastFrame = frame;
    if (run.ok) run.ok = frames.flush();
    // The sound runs to the end of the last frame's time.
    if (run.ok) run.ok = sound.mixUpTo(timeline.soundBefore(frame + 1), r);
    return run;
}

// --- Closing ---

// After Ctrl-C: what was written is closed and kept, when there is any.
Ending keepInterrupted(Render* r, std::int64_t frames, std::string* where) {
    if (frames == 0) {
        std::string kept;
        r->output.abandon(&kept);
        return Ending::NothingKept;
    }
    if (!r->output.finishInterrupted(where, &r->error)) return Ending::NotClosed;
    if (r->job.output == OfflineOutputKind::Video) return Ending::KeptVideo;
    if (r->job.output == OfflineOutputKind::Frames) return Ending::KeptFrames;
    return Ending::KeptNothing;
}

// Releases the sound, finishes the output as the run ended and reports.
OfflineResult closeRender(Render* r, const FramesRun& run, ProgressBar* progress) {
    // The real-time run's shutdown: only the audio is released.
    r->mix.stop();

    OfflineResult result;
    result.frames = r->output.framesWritten();
    result.outputSeconds = secondsSince(run.outputStart);
    result.prerollFrames = std::min(run.lastFrame + 1, r->timeline.firstFrame);
    result.prerollSeconds = std::chrono::duration<double>(run.outputStart - run.prerollStart).count();
    if (r->job.showProgress) progress->finish(long(result.frames), result.outputSeconds);

    std::string where;
    Ending ending;
    if (!run.ok || (!interruptRequested() && !r->output.finish(&r->error))) {
        // A full disk keeps the frames written so far, with their sound; the message says so.
        std::string kept;
        r->output.abandon(&kept);
        if (!kept.empty()) r->error += "; " + kept;
        ending = Ending::Failed;
    } else if (interruptRequested()) {
        ending = keepInterrupted(r, result.frames, &where);
    } else {
        ending = r->job.output != OfflineOutputKind::None ? Ending::Wrote : Ending::Measured;
    }
    result.closedSeconds = secondsSince(run.outputStart);
    result.cpuSeconds = processTreeCpuSeconds() - run.cpuAtOutputStart;
    return endRender(ending, {*r, result.frames, where}, result);
}

}  // namespace

OfflineResult renderOffline(const OfflineJob& job) {
    Render render(job);
    // A name that must not be replaced is refused before anything is loaded or drawn.
    const std::string notReplaceable =
        job.output == OfflineOutputKind::Video ? whyNotReplaceable(job.path) : std::string();
    if (!notReplaceable.empty()) {
        render.error = "cannot write " + job.path + ": " + notReplaceable;
        return endEarly(render, Ending::Failed);
    }
    applySettings(job);
    // llvmpipe reads its thread count once, as the context is made; the drawing thread is one of them.
    if (job.threads > 0 && environmentValue("LP_NUM_THREADS").empty())
        setEnvironmentValue("LP_NUM_THREADS", std::to_string(job.threads - 1));
    if (!startUp(&render)) return endEarly(render, Ending::Failed);
    if (!planFrames(&render)) return endEarly(render, Ending::Refused);
    if (!openOutput(&render)) return endEarly(render, Ending::Failed);
    startClock(&render);
    ProgressBar progress(stderr, isTerminal(stderr), long(render.expectedFrames));
    progress.setColumns(ProgressBar::terminalColumns(stderr, std::getenv("COLUMNS")));
    progress.setMachineLines(job.progressLines);
    const FramesRun run = runFrames(&render, &progress);
    OfflineResult result = closeRender(&render, run, &progress);
    // A part of frames says it is whole only once all of them and its sound are written.
    if (result.status == 0 && job.partCount > 0 && job.output == OfflineOutputKind::Frames) {
        std::string error;
        if (!writePartRecord(job.path, render.part, &error)) {
            std::fprintf(stderr, "halcyone: %s\n", printableName(error).c_str());
            result.status = 1;
        }
    }
    return result;
}

int runOfflineRender(const CommandLine& c) {
    // Until the output is open there is nothing to keep: a signal ends the start-up at once.
    endAtOnceOnInterrupt("start-up; nothing was written");
    // Messages and progress that nobody reads any more are dropped; the render goes on.
    ignoreBrokenPipes();
    OfflineJob job;
    job.output = !c.renderFile.empty() ? OfflineOutputKind::Video : OfflineOutputKind::Frames;
    job.path = !c.renderFile.empty() ? c.renderFile : c.framesDir;
    job.width = c.sizeGiven ? c.outWidth : c.width;
    job.height = c.sizeGiven ? c.outHeight : c.height;
    // A target that may not be replaced at all (a device, a FIFO) is refused for that, further on,
    // rather than for its name.
    if (job.output == OfflineOutputKind::Video && whyNotReplaceable(job.path).empty() &&
        videoContainerFor(job.path) == nullptr) {
        std::fprintf(stderr, "halcyone: --render %s: the name must end in %s\n", printableName(job.path).c_str(),
                     videoContainerList().c_str());
        return 2;
    }
    if (job.output == OfflineOutputKind::Video && (job.width % 2 != 0 || job.height % 2 != 0)) {
        std::fprintf(stderr, "halcyone: a video needs an even width and height (%dx%d given); use --size\n", job.width,
                     job.height);
        return 2;
    }
    job.fps = c.fps;
    job.samples = c.fsaaSamples;
    job.fromMs = c.fromGiven ? c.fromMs : -1;
    job.toMs = c.toGiven ? c.toMs : -1;
    job.music = !c.noMusic;
    job.seed = c.seedGiven ? c.seed : bootTickCount();
    job.dataDir = c.dataDir;
    job.progressLines = c.progressLines;
    job.partIndex = c.partIndex;
    job.partCount = c.partCount;
    job.programVersion = c.programVersion;
    job.threads = c.threads;
    std::fprintf(stderr, "halcyone: seed %u\n", job.seed);

    keepFreedHeapForReuse();
    const OfflineResult result = renderOffline(job);
    if (result.interrupted) {
        std::fflush(stderr);
        endAsInterrupted();
    }
    return result.status;
}
