#include "platform/dialog_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Image.H>

#include <vector>

#include "platform/app_icon.h"
#include "platform/native_dialog.h"

namespace {

// The program's icon in the sizes title bars and task switchers ask for. FLTK keeps copies of them;
// a window it already knows gets them at once, one it has yet to create when it creates it.
void giveIcon(Fl_Window& window) {
    const int sizes[] = {16, 32, 64};
    std::vector<std::vector<unsigned char>> pixels;
    pixels.reserve(sizeof sizes / sizeof sizes[0]);
    std::vector<const Fl_RGB_Image*> images;
    for (int size : sizes) {
        pixels.push_back(drawAppIcon(size));
        images.push_back(new Fl_RGB_Image(pixels.back().data(), size, size, 4));
    }
    window.icons(images.data(), int(images.size()));
    for (const Fl_RGB_Image* image : images) delete image;
}

}  // namespace

void centredPosition(int desktopRight, int desktopBottom, int outerWidth, int outerHeight, int* x, int* y) {
    *x = desktopRight / 2 - outerWidth / 2;
    *y = desktopBottom / 2 - outerHeight / 2;
}

DialogWindow::DialogWindow(int width, int height, const char* caption) : Fl_Double_Window(width, height, caption) {}

int DialogWindow::handle(int event) {
    if ((event == FL_KEYBOARD || event == FL_SHORTCUT) && Fl::event_key() == FL_Escape) return 1;
    if (event == FL_KEYBOARD && onKey && onKey(Fl::event_key(), Fl::event_state())) return 1;
    return Fl_Double_Window::handle(event);
}

void DialogWindow::showAsDialog() {
    if (shown()) return;
    prepareDialogWindow(*this);
    giveIcon(*this);
    centreWithFrame();
    showDialogWindow(*this);
    Fl::flush();
}

void DialogWindow::centreWithFrame() {
    const DialogFrame frame = expectedDialogFrame(*this);
    int screenX = 0, screenY = 0, screenW = 0, screenH = 0;
    Fl::screen_xywh(screenX, screenY, screenW, screenH, 0);
    int outerX = 0, outerY = 0;
    centredPosition(screenX + screenW, screenY + screenH, w() + frame.left + frame.right,
                    h() + frame.top + frame.bottom, &outerX, &outerY);
    x(outerX + frame.left);
    y(outerY + frame.top);
    force_position(1);
    moveDialogWindow(*this);
}
