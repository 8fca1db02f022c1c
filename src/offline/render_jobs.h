#pragma once
// A render on all the cores of this machine (the default, or --jobs N): N parts (offline/render_part.h), each this
// same program started again as a child process, then joined (offline/join.h). One process of the
// renderer keeps only a few cores busy whatever the machine has (the GL driver's rasteriser and
// ffmpeg share the frames' work with the drawing thread), so several side by side finish sooner.
//
// --render OUT: the parts go to the folder OUT.parts beside the output, and are joined into OUT at
// the end; the folder then goes. --frames DIR: the parts write into DIR under the whole render's
// frame numbers, and DIR/sound.wav, mixed once from the media, comes last.
//
// An interruption (Ctrl-C, SIGTERM) stops every part; the finished ones stay (in OUT.parts, or in
// DIR with their records), and the same command run again checks them, keeps them and renders only
// the rest. A part that fails stops the others the same way, with its own line.
#include "offline/job_share.h"

struct CommandLine;

// How a render of this size is shared out on this machine without --jobs (offline/job_share.h): its
// usable cores and the memory available now.
JobShare defaultRenderShare(int width, int height);

// The program's --render/--frames entry (all but a --part). Without --jobs, or with "auto", the
// render runs defaultRenderShare()'s processes; --jobs 1, "auto" on one core, and the default where parts
// cannot be (a single frame, no ffprobe for the join, no path to this program) are the single
// process of runOfflineRender.
int runRenderJobs(const CommandLine& commandLine);
