/*
 * Turns a screen saver's arguments into an ordinary command line and decides what runs next. The
 * saver's form is parsed first, the remaining options then go through parseCommandLine behind
 * whatever that form implies, and the saved settings come last, which is why the command line wins
 * over them. Refused arguments end in one stderr line and an exit status.
 */
#include "shell/screen_saver_start.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "os/printable_name.h"         // Required for: printableName
#include "platform/preview_window.h"   // Required for: createPreviewWindow
#include "shell/screen_saver_arguments.h"
#include "shell/screen_saver_dialog.h"
#include "shell/screen_saver_settings.h"

namespace {

int refuse(const std::string& message, int status) {
    std::fprintf(stderr, "halcyone: %s\n", printableName(message).c_str());
    return status;
}

// What the user saved fills in what the command line left open.
void applySavedSettings(const ScreenSaverSettings& saved, CommandLine* c) {
    // Only the frame cap raises its "given" flag, so from here on a saved cap counts as one that
    // was asked for.
    if (!c->fsaaGiven) c->fsaaSamples = saved.fsaaSamples;
    if (!c->maxFpsGiven) {
        c->maxFpsGiven = true;
        c->maxFps = saved.maxFps;
    }
    // Saved sound can only switch sound on: a saved 0 leaves the command line's choice standing,
    // and noMusic outranks a saved 1.
    if (saved.sound && !c->noMusic) c->sound = true;
}

}  // namespace

int startScreenSaver(const std::vector<std::string>& arguments, CommandLine* commandLine) {
    ScreenSaverArguments saver;
    std::string error;
    const std::vector<std::string> given(arguments.begin() + (arguments.empty() ? 0 : 1), arguments.end());
    if (!parseScreenSaverArguments(given, &saver, &error)) return refuse(error, 2);

    // The ordinary options after the saver's form are read as they would be in the saver's mode:
    // the preview draws in a window it is given, the full screen plays endlessly.
    std::uint64_t preview = 0;
    if (saver.mode == ScreenSaverMode::Preview) {
        // Made before the options are parsed, because its number becomes the value of --window-id.
        preview = createPreviewWindow(saver.previewParent, &error);
        if (preview == 0) return refuse(error, 1);
    }
    std::vector<std::string> options{arguments.empty() ? std::string("halcyone") : arguments[0]};
    if (saver.mode == ScreenSaverMode::Preview) options.insert(options.end(), {"--window-id", std::to_string(preview)});
    if (saver.mode == ScreenSaverMode::FullScreen) options.push_back("--endless");
    options.insert(options.end(), saver.rest.begin(), saver.rest.end());
    std::vector<const char*> pointers;
    // The pointers borrow from the strings in options, which must stay unchanged until the parse
    // is done.
    for (const std::string& option : options) pointers.push_back(option.c_str());
    if (!parseCommandLine(int(pointers.size()), pointers.data(), commandLine, &error)) return refuse(error, 2);
    // Help and version leave before the settings are read, so they also win over the dialog.
    if (commandLine->help || commandLine->version) return kRunTheSaver;

    const std::string settingsPath = userScreenSaverSettingsPath();
    if (saver.mode == ScreenSaverMode::Settings) return runScreenSaverDialog(settingsPath);
    std::string warning;
    const ScreenSaverSettings saved =
        settingsPath.empty() ? ScreenSaverSettings() : loadScreenSaverSettings(settingsPath, &warning);
    if (!warning.empty()) std::fprintf(stderr, "halcyone: %s\n", printableName(warning).c_str());
    applySavedSettings(saved, commandLine);
    commandLine->saverWindow = saver.mode == ScreenSaverMode::FullScreen;
    if (commandLine->verbose)
        std::fprintf(stderr, "halcyone: screen saver settings sound=%d fsaa=%d max-fps=%d\n", commandLine->sound ? 1 : 0,
                     commandLine->fsaaSamples, commandLine->maxFps);
    return kRunTheSaver;
}
