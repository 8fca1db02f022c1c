#include "offline/offline_render.h"

#include <GL/gl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/demo_clock.h"
#include "platform/headless_gl.h"
#include "platform/loading_screen.h"
#include "shell/command_line.h"
#include "run/demo_globals.h"
#include "platform/system_services.h"
#include "shell/demo_main.h"
#include "run/demo_settings.h"
#include "shell/frame.h"
#include "shell/platform_glue.h"
#include "shell/media_paths.h"
#include "io/interrupt.h"
#include "offline/offline_mix.h"
#include "offline/offline_timeline.h"
#include "io/progress_bar.h"
#include "run/run_plan.h"
#include "shell/run_setup.h"
#include "audio/sound.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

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

OfflineResult failed(int status, const std::string& message) {
    std::fprintf(stderr, "halcyone: %s\n", message.c_str());
    OfflineResult r;
    r.status = status;
    return r;
}

}  // namespace

OfflineResult renderOffline(const OfflineJob& job) {
    DemoSettings.width = job.width;
    DemoSettings.height = job.height;
    DemoSettings.fullscreen = false;
    DemoSettings.musicEnabled = job.music;
    DemoSettings.fsaaSamples = 0;
    DemoSettings.runConfirmed = true;
    setDataDir(job.dataDir);

    std::string error;
    if (!openHeadlessGL(job.width, job.height, &error)) return failed(1, error);
    OfflineMix mix;
    if (!mix.start(job.music, &error)) return failed(1, error);

    buildFonts();
    renderLoadingFrame(0.0f, clearColour);
    RunSetupHooks hooks;
    hooks.progress = loadingProgress;
    setUpRun(job.seed, hooks);
    const int demoEndMs = RunPlan.effectWindow[1].endMs + RunPlan.endTailMs;
    if (job.fromMs >= 0 && job.fromMs >= demoEndMs)
        return failed(2, "--from " + std::to_string(job.fromMs) + " lies beyond the end of the demo (" +
                             std::to_string(demoEndMs) + " ms with this seed and these songs)");

    const OfflineTimeline timeline = OfflineTimeline::make(job.fps, mix.sampleRate(), job.fromMs, job.toMs);
    const std::int64_t lastFrameEnd = std::min(timeline.endFrame, timeline.framesUntil(demoEndMs));
    if (lastFrameEnd <= timeline.firstFrame)
        return failed(2, "no frame at " + std::to_string(job.fps) + " fps lies between --from " +
                             std::to_string(job.fromMs) + " and the end (" +
                             std::to_string(job.toMs >= 0 ? std::min(job.toMs, demoEndMs) : demoEndMs) + " ms)");
    const std::int64_t expectedFrames = lastFrameEnd - timeline.firstFrame;

    VideoFormat format;
    format.width = job.width;
    format.height = job.height;
    format.fps = job.fps;
    format.sampleRate = mix.sampleRate();
    format.channels = mix.channels();
    // From here on Ctrl-C only asks the loop to stop, so that what is written gets closed properly.
    catchInterrupt();
    OfflineOutput output;
    if (!output.open(job.output, job.path, format, &error)) return failed(1, error);

    if (job.music) tracks[RunPlan.currentSong].play();
    ManualClockSource manual;
    manual.ticks = 0;
    demoClock.setSource(manual.source());
    demoClock.start();

    if (timeline.firstFrame > 0 && job.showProgress)
        std::fprintf(stderr, "halcyone: drawing the time line up to %s without writing it\n",
                     clockText(job.fromMs).c_str());

    const std::int64_t soundStart = timeline.soundBefore(timeline.firstFrame);
    std::int64_t soundMixed = 0;
    std::vector<float> sound;
    // Mixes the sound up to `until` (sound frames), writing what lies in the written part.
    auto mixUpTo = [&](std::int64_t until) {
        if (until <= soundMixed) return true;
        mix.mix(until - soundMixed, &sound);
        const std::int64_t skip = std::max<std::int64_t>(0, soundStart - soundMixed);
        const std::int64_t count = until - soundMixed;
        soundMixed = until;
        if (skip >= count) return true;
        return output.writeSound(sound.data() + skip * mix.channels(), count - skip, &error);
    };

    ProgressBar progress(stderr, isatty(STDERR_FILENO) != 0, long(expectedFrames));
    std::vector<unsigned char> pixels;
    const Clock::time_point prerollStart = Clock::now();
    Clock::time_point outputStart = prerollStart;
    bool scissored = false;
    bool ok = true;
    std::int64_t frame = 0;
    for (;; ++frame) {
        const bool writing = frame >= timeline.firstFrame;
        if (frame == timeline.firstFrame) {
            if (scissored) glDisable(GL_SCISSOR_TEST);
            scissored = false;
            outputStart = Clock::now();
            if (job.showProgress) progress.update(0, 0.0);
        } else if (!writing && !scissored) {
            // Nothing of a frame before `from` is seen: let the rasteriser skip all but one pixel.
            glScissor(0, 0, 1, 1);
            glEnable(GL_SCISSOR_TEST);
            scissored = true;
        }
        manual.ticks = std::uint64_t(timeline.clockTicks(frame, std::int64_t(manual.ticksPerSecond)));
        if (!(ok = mixUpTo(timeline.soundBefore(frame)))) break;
        const int t = drawDemoFrame(SeekKeys{});
        if (writing && job.output == OfflineOutputKind::None) {
            // Measuring the drawing alone: the frame must still be rasterised, not just queued.
            glFinish();
            output.writeFrame(nullptr, &error);
        } else if (writing) {
            readFramebuffer(job.width, job.height, RowOrder::BottomUp, &pixels);
            if (!(ok = output.writeFrame(pixels.data(), &error))) break;
        }
        const bool ended = finishDemoFrame(t);
        if (writing && job.showProgress) progress.update(long(output.framesWritten()), secondsSince(outputStart));
        if (ended || frame + 1 >= timeline.endFrame || interruptRequested()) break;
    }
    // The sound runs to the end of the last frame's time.
    if (ok) ok = mixUpTo(timeline.soundBefore(frame + 1));

    // The real-time run's shutdown: only the audio is released.
    mix.stop();

    OfflineResult result;
    result.frames = output.framesWritten();
    result.outputSeconds = secondsSince(outputStart);
    result.prerollFrames = std::min(frame + 1, timeline.firstFrame);
    result.prerollSeconds = std::chrono::duration<double>(outputStart - prerollStart).count();
    if (job.showProgress) progress.finish(long(result.frames), result.outputSeconds);
    if (!ok) {
        output.abandon();
        return failed(1, error);
    }
    if (interruptRequested()) {
        std::string where;
        result.interrupted = true;
        result.status = 1;
        if (result.frames == 0) {
            output.abandon();
            std::fprintf(stderr, "halcyone: interrupted before the first frame was written; nothing was kept\n");
            return result;
        }
        if (!output.finishInterrupted(&where, &error)) {
            std::fprintf(stderr, "halcyone: interrupted, and %s\n", error.c_str());
            return result;
        }
        if (job.output == OfflineOutputKind::Video)
            std::fprintf(stderr, "halcyone: interrupted after %lld frames: the part rendered is in %s\n",
                         (long long)result.frames, where.c_str());
        else if (job.output == OfflineOutputKind::Frames)
            std::fprintf(stderr, "halcyone: interrupted after %lld frames: they and their sound are in %s\n",
                         (long long)result.frames, where.c_str());
        return result;
    }
    if (!output.finish(&error)) return failed(1, error);
    if (job.output != OfflineOutputKind::None)
        std::fprintf(stderr, "halcyone: wrote %s: %lld frames at %d fps, %dx%d, %s of the time line from %s\n",
                     job.output == OfflineOutputKind::Frames ? (job.path + "/").c_str() : job.path.c_str(),
                     (long long)result.frames, job.fps, job.width, job.height,
                     clockText(result.frames * 1000 / job.fps).c_str(),
                     clockText(timeline.firstFrame * 1000 / job.fps).c_str());
    return result;
}

int runOfflineRender(const CommandLine& c) {
    OfflineJob job;
    job.output = !c.renderFile.empty() ? OfflineOutputKind::Video : OfflineOutputKind::Frames;
    job.path = !c.renderFile.empty() ? c.renderFile : c.framesDir;
    job.width = c.sizeGiven ? c.outWidth : c.width;
    job.height = c.sizeGiven ? c.outHeight : c.height;
    if (job.output == OfflineOutputKind::Video && (job.width % 2 != 0 || job.height % 2 != 0)) {
        std::fprintf(stderr, "halcyone: a video needs an even width and height (%dx%d given); use --size\n",
                     job.width, job.height);
        return 2;
    }
    job.fps = c.fps;
    job.fromMs = c.fromGiven ? c.fromMs : -1;
    job.toMs = c.toGiven ? c.toMs : -1;
    job.music = !c.noMusic;
    job.seed = c.seedGiven ? c.seed : bootTickCount();
    job.dataDir = c.dataDir;
    std::fprintf(stderr, "halcyone: seed %u\n", job.seed);

    const OfflineResult result = renderOffline(job);
    if (result.interrupted) {
        std::fflush(stderr);
        endAsInterrupted();
    }
    return result.status;
}
