#include "offline/still_frame.h"

#include <cstdio>

#include "offline/offline_render.h"  // Required for: OfflineJob, renderOffline
#include "offline/offline_timeline.h"
#include "os/boot_ticks.h"       // Required for: bootTickCount
#include "platform/page.h"       // Required for: tellPage
#include "shell/command_line.h"  // Required for: CommandLine

int drawStillFrame(const CommandLine& c) {
    OfflineJob job;
    // Nothing is written: the last frame drawn stays on the canvas.
    job.output = OfflineOutputKind::None;
    job.width = c.sizeGiven ? c.outWidth : c.width;
    job.height = c.sizeGiven ? c.outHeight : c.height;
    job.fps = c.fps;
    job.samples = c.fsaaSamples;
    job.fromMs = c.fromGiven ? c.fromMs : 0;
    // The first frame at or after --from is the only one drawn unclipped, and the last one.
    const std::int64_t frame = OfflineTimeline::make(job.fps, 44100, job.fromMs, -1).firstFrame;
    job.toMs = int(frame * 1000 / job.fps + 1);
    job.music = !c.noMusic;
    job.seed = c.seedGiven ? c.seed : bootTickCount();
    job.dataDir = c.dataDir;
    job.showProgress = false;
    std::fprintf(stderr, "halcyone: seed %u\n", job.seed);
    const OfflineResult result = renderOffline(job);
    if (result.status != 0) {
        tellPage(PageState::Error, "cannot draw the still frame (the reason is on the console)");
        return result.status;
    }
    tellPage(PageState::Still);
    return 0;
}
