#include "shell/screen_saver_start.h"

#include <cstdio>

#include "os/printable_name.h"  // Required for: printableName
#include "shell/screen_saver_arguments.h"
#include "shell/screen_saver_dialog.h"
#include "shell/screen_saver_settings.h"

int startScreenSaver(const std::vector<std::string>& arguments, CommandLine* commandLine) {
    ScreenSaverArguments saver;
    std::string error;
    const std::vector<std::string> given(arguments.begin() + (arguments.empty() ? 0 : 1), arguments.end());
    if (!parseScreenSaverArguments(given, &saver, &error)) {
        std::fprintf(stderr, "halcyone: %s\n", printableName(error).c_str());
        return 2;
    }
    std::vector<const char*> options{arguments.empty() ? "halcyone" : arguments[0].c_str()};
    for (const std::string& option : saver.rest) options.push_back(option.c_str());
    if (!parseCommandLine(int(options.size()), options.data(), commandLine, &error)) {
        std::fprintf(stderr, "halcyone: %s\n", printableName(error).c_str());
        return 2;
    }
    if (commandLine->help || commandLine->version) return kRunTheSaver;
    if (saver.mode == ScreenSaverMode::Settings) return runScreenSaverDialog(userScreenSaverSettingsPath());
    std::fprintf(stderr, "halcyone: the full-screen and preview forms are not built yet\n");
    return 1;
}
