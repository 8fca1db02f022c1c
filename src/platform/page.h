#pragma once
// The page a browser build runs in: what the program tells it, and the browser's own frame loop.
// Only the web backend (platform/web/page.cpp) implements it; the desktop builds never call it.
//
// The page's side of the contract. The page writes the media into the module's file system under
// /data, then starts the program with callMain(argv), the desktop's command line:
//   --seed N [--no-music] [--fsaa N]        the demo (on the Play button: sound needs a gesture)
//   --seed N --print-plan                    the run plan as one JSON object on stdout
//   --seed N --frames canvas --from S.SSS --size WxH [--fps F] --fsaa 0 (seconds with a fraction)
//                                            the still frame that --frames would write first,
//                                            on a canvas of WxH (the page gives it WxH CSS pixels)
// The program calls the page's window.halcyonePage.state(name, message) with one of "loading",
// "playing", "ended", "still", "plan" or "error" (message: the one-line reason), and
// window.halcyonePage.progress(value) with the loading bar's 0..1. "ready" is the page's own (its
// files fetched, waiting for Play). "ended" follows ESC or the end of the time line. The lines on
// stderr that start with "halcyone: " are the desktop's one-line warnings (a song or picture missing
// or broken), to show as they are.
#include <string>

enum class PageState { Loading, Playing, Ended, Still, Plan, Error };

void tellPage(PageState state, const std::string& message = std::string());
void tellPageProgress(float progress);

// Calls step once per display refresh (requestAnimationFrame), from the browser's event loop, until
// it returns false. Never returns: whatever the caller still needs must live outside its stack.
void runEachBrowserFrame(bool (*step)(void* context), void* context);

// Calls changed(true) when the page is hidden (another tab, a minimised window: the browser stops
// calling step) and changed(false) when it is shown again.
void watchPageVisibility(void (*changed)(bool hidden, void* context), void* context);
