#include "platform/dialog_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Image.H>

#include <memory>
#include <vector>

#include "platform/app_icon.h"
#include "platform/native_dialog.h"

namespace {

// The program's icon in the sizes title bars and task switchers ask for. Drawn before the window
// exists: from the moment it is prepared it carries its name, and whoever waits for it by that name
// may act on it at once, so the steps from there to showing it must be quick.
class DialogIcons {
public:
    DialogIcons() {
        for (int size : {16, 32, 64}) {
            pixels_.push_back(drawAppIcon(size));
            images_.push_back(std::make_unique<Fl_RGB_Image>(pixels_.back().data(), size, size, 4));
        }
    }

    // FLTK keeps copies: a window it already knows gets them at once, one it has yet to create when
    // it creates it.
    void giveTo(Fl_Window& window) const {
        std::vector<const Fl_RGB_Image*> images;
        for (const auto& image : images_) images.push_back(image.get());
        window.icons(images.data(), int(images.size()));
    }

private:
    std::vector<std::vector<unsigned char>> pixels_;  // each image's pixels, which the image only points to
    std::vector<std::unique_ptr<Fl_RGB_Image>> images_;
};

}  // namespace

void centredPosition(int desktopRight, int desktopBottom, int outerWidth, int outerHeight, int* x, int* y) {
    *x = desktopRight / 2 - outerWidth / 2;
    *y = desktopBottom / 2 - outerHeight / 2;
}

DialogWindow::DialogWindow(int width, int height, const char* caption) : Fl_Double_Window(width, height, caption) {}

int DialogWindow::handle(int event) {
    if (event == FL_KEYBOARD && onKey && onKey(Fl::event_key(), Fl::event_state())) return 1;
    if ((event == FL_KEYBOARD || event == FL_SHORTCUT) && Fl::event_key() == FL_Escape) return 1;
    return Fl_Double_Window::handle(event);
}

void DialogWindow::showAsDialog() {
    if (shown()) return;
    const DialogIcons icons;
    prepareDialogWindow(*this);
    icons.giveTo(*this);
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
