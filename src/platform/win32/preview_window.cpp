#include "platform/preview_window.h"

#include "platform/win32/windows_for_gl.h"

namespace {

constexpr wchar_t kPreviewClass[] = L"HalcyonePreview";

// The child only has to exist and keep a device context of its own for the GL context; SDL draws
// everything and takes its messages once it wraps it. No background brush: nothing is painted over
// the frames.
bool registerPreviewClass(HINSTANCE instance) {
    WNDCLASSW windowClass{};
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kPreviewClass;
    return RegisterClassW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

std::string handleText(std::uint64_t handle) { return std::to_string(static_cast<unsigned long long>(handle)); }

}  // namespace

std::uint64_t createPreviewWindow(std::uint64_t parent, std::string* reason) {
    const HWND parentWindow = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(parent));
    RECT client{};
    if (parent == 0 || !IsWindow(parentWindow) || !GetClientRect(parentWindow, &client)) {
        *reason = "no window to preview in: " + handleText(parent) + " names no window";
        return 0;
    }
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!registerPreviewClass(instance)) {
        *reason = "cannot register the preview's window class (error " + std::to_string(GetLastError()) + ")";
        return 0;
    }
    const HWND child = CreateWindowExW(0, kPreviewClass, L"Halcyone", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN |
                                       WS_CLIPSIBLINGS, 0, 0, client.right - client.left, client.bottom - client.top,
                                       parentWindow, nullptr, instance, nullptr);
    if (child == nullptr) {
        *reason = "cannot make the preview's window in " + handleText(parent) + " (error " +
                  std::to_string(GetLastError()) + ")";
        return 0;
    }
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(child));
}
