#pragma once
// The browser's still frame: `--frames canvas --from T --size WxH` draws, on the page's canvas,
// the very frame that --frames would write first at that time and size (fast-forwarded through
// every frame before it at --fps, with its sound mixed, by the offline renderer's own code), and
// tells the page "still". Runs to the end within the one call; returns the exit status.
struct CommandLine;

int drawStillFrame(const CommandLine& commandLine);
