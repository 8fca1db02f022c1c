#pragma once
// The whole demo rendered headless to a video file or to PNG frames, with its sound: no dialog, no
// window, no audio device. The start-up is the real one (setUpRun) and every frame is drawn by the
// real-time loop's own frame code, with the demo clock moved exactly 1/fps per frame by hand.
//
// --from/--to: the frames before `from` are still drawn, with all but one pixel clipped away, and
// their sound is still mixed, so the effects' accumulated state (camera cuts, the dissolve) and the
// songs reach `from` exactly as in a full render; only what lies in [from, to) is written. A part
// rendered this way equals the same frames of a whole render.
#include <cstdint>
#include <string>

#include "offline/offline_output.h"

struct CommandLine;

struct OfflineJob {
    OfflineOutputKind output = OfflineOutputKind::None;
    std::string path;
    int width = 1024;
    int height = 768;
    int fps = 60;
    int samples = 0;  // multisampling: 0, 2 or 4 samples per pixel
    int fromMs = -1;  // negative: not given
    int toMs = -1;
    bool music = true;
    std::uint32_t seed = 0;
    std::string dataDir = "data";
    bool showProgress = true;
    bool progressLines = false;  // the progress as lines for a program to read (io/progress_bar.h)
    // --part K/N (offline/render_part.h): the K-th of N spans of the frames; 0 for the whole.
    int partIndex = 0;
    int partCount = 0;
    std::string programVersion;  // recorded in a part, for the join to check
    // The threads that draw (a software GL's rasteriser, where LP_NUM_THREADS does not say) and that
    // encode the video; 0 leaves them to the driver and the encoder, which take every core.
    int threads = 0;
};

struct OfflineResult {
    int status = 0;                  // the process exit status: 0, 1 (failure) or 2 (bad request)
    bool interrupted = false;        // Ctrl-C: the caller ends the process as SIGINT would
    std::int64_t frames = 0;         // frames written
    double outputSeconds = 0;        // wall time of the written part (drawing, reading and writing)
    double closedSeconds = 0;        // the same up to the output closed (ffmpeg finished)
    double cpuSeconds = 0;           // CPU time of the process and ffmpeg over closedSeconds
    std::int64_t prerollFrames = 0;  // frames drawn, clipped, before --from
    double prerollSeconds = 0;
};

// Renders one job; prints its messages (one line each) and the progress on stderr.
OfflineResult renderOffline(const OfflineJob& job);

// The program's --render / --frames entry: builds the job from the command line (the seed from
// the tick count unless --seed is given), renders, and returns the exit status. After Ctrl-C it
// does not return: the process ends as interrupted, once the output is safely closed.
int runOfflineRender(const CommandLine& commandLine);
