/*
 * Loads the settings, shows them in a dialog and writes them back only if OK was pressed. The
 * button handlers change local variables captured by reference, which the code after the dialog
 * then acts on. The display stays open until the save is over, because a failed save is also told
 * in a message box.
 */
#include "shell/screen_saver_dialog.h"

#include <FL/Fl.H>
#include <FL/fl_ask.H>

#include <cstdio>

#include "os/printable_name.h"        // Required for: printableName
#include "platform/dialog_display.h"  // Required for: openDialogDisplay, closeDialogDisplay
#include "shell/screen_saver_dialog_template.h"
#include "shell/screen_saver_settings.h"
#include "shell/template_dialog.h"

int runScreenSaverDialog(const std::string& path) {
    std::string warning;
    ScreenSaverSettings settings = loadScreenSaverSettings(path, &warning);
    if (!warning.empty()) std::fprintf(stderr, "halcyone: %s\n", printableName(warning).c_str());
    std::string error;
    if (!openDialogDisplay(&error)) {
        std::fprintf(stderr, "halcyone: cannot show the screen saver settings: %s\n", error.c_str());
        return 1;
    }
    Fl::scheme("none");
    bool confirmed = false;
    {
        // OK keeps the choices; Cancel, Escape, the close box and Alt+F4 leave the file as it was.
        TemplateDialog dialog(screenSaverDialogTemplate());
        dialog.onPress(saver_dialog_ids::ok, [&] {
            // Read while the dialog still exists, since its controls hold the choices.
            readScreenSaverChoices([&](int id) { return dialog.selected(id); }, &settings);
            confirmed = true;
            dialog.close();
        });
        dialog.onPress(saver_dialog_ids::cancel, [&] { dialog.close(); });
        dialog.onClose([&] { dialog.close(); });
        dialog.onEscape([&] { dialog.close(); });
        for (int id : screenSaverDialogChecks(settings)) dialog.check(id);
        dialog.run();
    }
    int status = 0;
    if (confirmed) {
        // An empty path skips the save call below by short circuit, so its message has to be set
        // here.
        if (path.empty()) error = "this system names no folder for a user's settings";
        if (path.empty() || !saveScreenSaverSettings(path, settings, &error)) {
            std::fprintf(stderr, "halcyone: %s\n", printableName(error).c_str());
            // The text goes through "%s" because a path in it may contain percent signs.
            fl_alert("%s", error.c_str());
            status = 1;
        } else {
            std::fprintf(stderr, "halcyone: saved the screen saver settings in %s\n", printableName(path).c_str());
        }
    }
    Fl::flush();
    closeDialogDisplay();
    return status;
}
