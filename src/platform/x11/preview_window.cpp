#include "platform/preview_window.h"

// X11 screen savers are handed the window itself (--window-id): nothing to make a child in.
std::uint64_t createPreviewWindow(std::uint64_t, std::string* reason) {
    *reason = "a preview window (/p) is a Windows screen saver's; on X11 use --window-id";
    return 0;
}
