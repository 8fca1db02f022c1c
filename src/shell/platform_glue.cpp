#include "shell/platform_glue.h"

#include "gfx/quad_batch.h"           // Required for: setPieceDrawnHandler
#include "platform/bitmap_font.h"     // Required for: buildFontsForWidth
#include "platform/gl_window.h"       // Required for: glWindow
#include "platform/input.h"           // Required for: pollInputEvent
#include "platform/loading_screen.h"  // Required for: renderLoadingFrame
#include "run/demo_globals.h"         // Required for: clearColour
#include "run/demo_settings.h"        // Required for: DemoSettings

void buildFonts() { buildFontsForWidth(DemoSettings.width); }

namespace {
bool quitDuringLoading = false;
}  // namespace

bool takeQuitDuringLoading() {
    const bool taken = quitDuringLoading;
    quitDuringLoading = false;
    return taken;
}

void drawLoadingScreen(float progress) {
    // Keeps the window responsive between loading steps; whatever the event was, loading goes on.
    const InputEvent event = pollInputEvent();
    if (event == InputEvent::Quit || event == InputEvent::Escape) quitDuringLoading = true;
    glWindow.fitPicture();
    renderLoadingFrame(progress, clearColour);
    glWindow.present();
}

void handBoxPiecesToWindow() {
    setPieceDrawnHandler([] { glWindow.submitDrawing(); });
}
