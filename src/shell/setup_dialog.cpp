#include "shell/setup_dialog.h"

#include <FL/Fl.H>

#include "platform/dialog_display.h"  // Required for: openDialogDisplay, closeDialogDisplay
#include "run/demo_settings.h"        // Required for: DemoSettingsRecord
#include "shell/setup_dialog_template.h"
#include "shell/template_dialog.h"

namespace {

// Run reads the choices and ends the dialog; Quit, the close box and Alt+F4 end it without
// running; Escape does nothing.
DemoSettingsRecord askForSettings() {
    DemoSettingsRecord chosen;
    TemplateDialog dialog(setupDialogTemplate());
    dialog.onPress(setup_dialog_ids::run, [&] {
        readRunChoices([&](int id) { return dialog.selected(id); }, &chosen);
        chosen.runConfirmed = true;
        dialog.close();
    });
    dialog.onPress(setup_dialog_ids::quit, [&] {
        chosen.runConfirmed = false;
        dialog.close();
    });
    dialog.onClose([&] { dialog.close(); });
    for (int id : setupDialogDefaultChecks) dialog.check(id);
    dialog.run();
    return chosen;
}

}  // namespace

SetupDialogResult runSetupDialog() {
    SetupDialogResult result;
    // FLTK exits the process when it cannot open the display itself, so open it here first.
    if (!openDialogDisplay(&result.error)) return result;
    Fl::scheme("none");
    result.settings = askForSettings();
    // Gone from the screen and disconnected before the demo opens its own window.
    Fl::flush();
    closeDialogDisplay();
    result.shown = true;
    return result;
}
