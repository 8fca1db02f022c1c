// A stand-in for the control panel's preview in the screen saver tests: a top-level window whose
// client area is the given size, captioned "Halcyone preview parent". It prints its handle (decimal)
// on stdout, then a line "child CLASS X Y W H" once a child window appears in it (what the preview
// drew in), destroys the window when the stop file appears or after the time-out, and exits.
//   preview-parent.exe STOP_FILE [WIDTH HEIGHT [TIMEOUT_S]]
// With --name PROGRAM it prints instead the name a screen saver settings list shows for PROGRAM:
// its string resource 1.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND) {
        // Uniform grey: what is drawn inside shows against it.
        RECT rect;
        GetClientRect(window, &rect);
        FillRect(reinterpret_cast<HDC>(wParam), &rect, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
        return 1;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--name") {
        const HMODULE program = LoadLibraryExA(argv[2], nullptr, LOAD_LIBRARY_AS_DATAFILE);
        wchar_t name[256] = L"";
        if (program == nullptr || LoadStringW(program, 1, name, 256) <= 0) {
            std::fprintf(stderr, "preview-parent: no string resource 1 in %s\n", argv[2]);
            return 1;
        }
        std::printf("%ls\n", name);
        return 0;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: preview-parent STOP_FILE [WIDTH HEIGHT [TIMEOUT_S]]\n");
        return 2;
    }
    const std::string stopFile = argv[1];
    const int width = argc > 3 ? std::atoi(argv[2]) : 320;
    const int height = argc > 3 ? std::atoi(argv[3]) : 240;
    const DWORD timeoutMs = DWORD(argc > 4 ? std::atoi(argv[4]) : 300) * 1000;

    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"HalcyonePreviewParent";
    RegisterClassW(&windowClass);
    RECT outer{0, 0, width, height};
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;
    AdjustWindowRect(&outer, style, FALSE);
    HWND window = CreateWindowW(L"HalcyonePreviewParent", L"Halcyone preview parent", style | WS_VISIBLE, 40, 40,
                                outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
        std::fprintf(stderr, "preview-parent: cannot create the window (error %lu)\n", GetLastError());
        return 1;
    }
    std::printf("%llu\n", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)));
    std::fflush(stdout);

    const DWORD start = GetTickCount();
    bool childSeen = false;
    while (!exists(stopFile) && GetTickCount() - start < timeoutMs) {
        const HWND child = GetWindow(window, GW_CHILD);
        if (child != nullptr && !childSeen && IsWindowVisible(child)) {
            childSeen = true;
            wchar_t className[256] = L"";
            GetClassNameW(child, className, 256);
            RECT rect{};
            GetWindowRect(child, &rect);
            MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
            std::printf("child %ls %ld %ld %ld %ld\n", className, rect.left, rect.top, rect.right - rect.left,
                        rect.bottom - rect.top);
            std::fflush(stdout);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    DestroyWindow(window);
    std::printf("destroyed\n");
    std::fflush(stdout);
    return 0;
}
