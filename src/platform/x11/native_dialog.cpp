#include "platform/native_dialog.h"

// Fl_X (the record FLTK keeps for each X window) is declared only for FLTK's insiders.
#define FL_INTERNALS 1
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// How long to wait for the window manager's answers; without one the dialog still opens.
constexpr auto frameExtentsWait = std::chrono::milliseconds(250);
constexpr auto mapWait = std::chrono::seconds(2);

// FLTK's own event mask for top-level windows: the window must look exactly like one it made.
constexpr long topLevelEventMask = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask |
                                   KeymapStateMask | FocusChangeMask | ButtonPressMask | ButtonReleaseMask |
                                   EnterWindowMask | LeaveWindowMask | PropertyChangeMask | PointerMotionMask;

Atom atom(const char* name) { return XInternAtom(fl_display, name, False); }

Window rootWindow() { return RootWindow(fl_display, fl_screen); }

bool windowManagerSupports(Atom feature) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(fl_display, rootWindow(), atom("_NET_SUPPORTED"), 0, 4096, False, XA_ATOM, &type, &format,
                           &count, &remaining, &data) != Success ||
        data == nullptr)
        return false;
    bool found = false;
    if (format == 32) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == feature;
    }
    XFree(data);
    return found;
}

bool readFrameExtents(Window window, DialogFrame* extents) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(fl_display, window, atom("_NET_FRAME_EXTENTS"), 0, 4, False, XA_CARDINAL, &type, &format,
                           &count, &remaining, &data) != Success ||
        data == nullptr)
        return false;
    bool ok = false;
    if (format == 32 && count == 4) {
        const long* values = reinterpret_cast<const long*>(data);
        auto sane = [](long v) { return v >= 0 && v < 256; };
        ok = sane(values[0]) && sane(values[1]) && sane(values[2]) && sane(values[3]);
        if (ok) *extents = {int(values[0]), int(values[1]), int(values[2]), int(values[3])};
    }
    XFree(data);
    return ok;
}

// A modal frame: title bar, border and close box; no resizing, minimising or maximising.
void writeModalFrameHints(Window window) {
    constexpr long functionsAndDecorations = 1 | 2;
    constexpr long moveAndClose = 4 | 32;
    constexpr long borderTitleAndMenu = 2 | 8 | 16;
    long motif[5] = {functionsAndDecorations, moveAndClose, borderTitleAndMenu, 0, 0};
    const Atom motifHints = atom("_MOTIF_WM_HINTS");
    XChangeProperty(fl_display, window, motifHints, motifHints, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(motif), 5);
}

void waitUntilViewable(Window xid) {
    const auto deadline = Clock::now() + mapWait;
    while (Clock::now() < deadline) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(fl_display, xid, &attributes) && attributes.map_state == IsViewable) return;
        Fl::wait(0.01);
    }
}

}  // namespace

// FLTK 1.3 maps a window in the same call that creates it, which leaves no moment to set its type;
// so the X window is created here with FLTK's attributes and handed to FLTK before it is mapped.
void prepareDialogWindow(Fl_Window& window) {
    Fl_Group::current(nullptr);
    XSetWindowAttributes attributes{};
    attributes.event_mask = topLevelEventMask;
    attributes.colormap = fl_colormap;
    attributes.border_pixel = 0;
    attributes.bit_gravity = 0;
    const Window xid = XCreateWindow(fl_display, rootWindow(), window.x(), window.y(), window.w(), window.h(), 0,
                                     fl_visual->depth, InputOutput, fl_visual->visual,
                                     CWBorderPixel | CWColormap | CWEventMask | CWBitGravity, &attributes);
    Fl_X::set_xid(&window, xid);

    XSetWMProperties(fl_display, xid, nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr);
    long pid = getpid();
    XChangeProperty(fl_display, xid, atom("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);
    window.label(window.label());  // now that the window exists this writes the caption properties

    Atom deleteWindow = atom("WM_DELETE_WINDOW");
    XSetWMProtocols(fl_display, xid, &deleteWindow, 1);

    XClassHint* classHint = XAllocClassHint();
    char name[] = "halcyone";
    char className[] = "Halcyone";
    classHint->res_name = name;
    classHint->res_class = className;
    XSetClassHint(fl_display, xid, classHint);
    XFree(classHint);

    XWMHints* hints = XAllocWMHints();
    hints->flags = InputHint | StateHint;
    hints->input = True;
    hints->initial_state = NormalState;
    XSetWMHints(fl_display, xid, hints);
    XFree(hints);

    Atom dialogType = atom("_NET_WM_WINDOW_TYPE_DIALOG");
    XChangeProperty(fl_display, xid, atom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&dialogType), 1);

    // Fixed size; FLTK writes the size hints and its own frame hints, which the modal ones replace.
    window.size_range(window.w(), window.h(), window.w(), window.h());
    writeModalFrameHints(xid);
}

DialogFrame expectedDialogFrame(Fl_Window& window) {
    DialogFrame extents;
    const Atom request = atom("_NET_REQUEST_FRAME_EXTENTS");
    if (!windowManagerSupports(request)) return extents;
    const Window xid = fl_xid(&window);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = xid;
    event.xclient.message_type = request;
    event.xclient.format = 32;
    XSendEvent(fl_display, rootWindow(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(fl_display);
    const auto deadline = Clock::now() + frameExtentsWait;
    while (!readFrameExtents(xid, &extents)) {
        if (Clock::now() >= deadline) return DialogFrame{};
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return extents;
}

void moveDialogWindow(Fl_Window& window) {
    const Window xid = fl_xid(&window);
    XMoveWindow(fl_display, xid, window.x(), window.y());
    Fl_X::i(&window)->sendxjunk();  // the size hints carry the position (FLTK asks for static gravity)
    writeModalFrameHints(xid);
}

void showDialogWindow(Fl_Window& window) {
    const Window xid = fl_xid(&window);
    XMapWindow(fl_display, xid);
    window.set_visible();
    const int previousEvent = Fl::e_number;
    window.handle(Fl::e_number = FL_SHOW);
    Fl::e_number = previousEvent;
    window.redraw();
    waitUntilViewable(xid);
    Fl_X::activate_window(xid);
}
