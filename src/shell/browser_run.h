#pragma once
// The program in a browser page: the run plan, or the real-time demo with its frames driven by the
// browser (requestAnimationFrame) rather than by a loop of its own, each loading step in a frame of
// its own so that the loading bar is seen. What the page passes and hears back: platform/page.h.
struct CommandLine;

// --print-plan, or the demo. Returns the exit status for the start-up's failures; once the demo
// runs, the browser's frame loop has it and this does not return.
int runInBrowser(const CommandLine& commandLine);

// A command line the page got wrong: the page is told, with the parser's reason.
void tellPageBadCommandLine(const char* reason);
