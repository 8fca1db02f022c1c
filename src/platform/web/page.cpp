/*
 * Carries the demo's state and loading progress out to the page's JavaScript hooks, and brings the
 * browser's frame and visibility events back in. Outgoing calls go straight through the two EM_JS
 * functions. Incoming events reach C callbacks that read the function and context pointers kept in
 * loop and visibility, so there is one receiver of each kind and a second registration replaces
 * the first.
 */
#include "platform/page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

namespace {
const char* stateName(PageState state) {
    switch (state) {
        case PageState::Loading: return "loading";
        case PageState::Playing: return "playing";
        case PageState::Ended: return "ended";
        case PageState::Still: return "still";
        case PageState::Plan: return "plan";
        case PageState::Error: return "error";
    }
    return "error";
}

// A page without the hooks (node, a bare test page) is told nothing.
EM_JS(void, callPageState, (const char* name, const char* message), {
    var page = typeof window !== 'undefined' ? window.halcyonePage : undefined;
    if (page && page.state) page.state(UTF8ToString(name), UTF8ToString(message));
});

EM_JS(void, callPageProgress, (double value), {
    var page = typeof window !== 'undefined' ? window.halcyonePage : undefined;
    if (page && page.progress) page.progress(value);
});

struct Loop {
    bool (*step)(void*) = nullptr;
    void* context = nullptr;
};
// Kept outside any function because starting the main loop unwinds the caller's stack while frames
// still need these pointers.
Loop loop;

void frame(void*) {
    if (!loop.step(loop.context)) emscripten_cancel_main_loop();
}

struct Visibility {
    void (*changed)(bool, void*) = nullptr;
    void* context = nullptr;
};
Visibility visibility;

EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (visibility.changed != nullptr) visibility.changed(event->hidden != 0, visibility.context);
    return EM_FALSE;
}
}  // namespace

void tellPage(PageState state, const std::string& message) { callPageState(stateName(state), message.c_str()); }

void tellPageProgress(float progress) { callPageProgress(double(progress)); }

void runEachBrowserFrame(bool (*step)(void* context), void* context) {
    // Both fields are set before the loop starts, since frame calls step without a null check.
    loop.step = step;
    loop.context = context;
    // 0 frames per second: requestAnimationFrame's pace. Unwinds out of the caller.
    emscripten_set_main_loop_arg(frame, nullptr, 0, 1);
}

void watchPageVisibility(void (*changed)(bool hidden, void* context), void* context) {
    visibility.changed = changed;
    visibility.context = context;
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibilityChanged);
}
