// The browser build's entry: the page calls it with the desktop's command line (platform/page.h
// says which). The media are in the module's file system under /data, where the page put them.
#include <cstdio>
#include <string>
#include <vector>

#include "build_info.h"              // Required for: HALCYONE_GIT_COMMIT
#include "offline/still_frame.h"     // Required for: drawStillFrame
#include "os/printable_name.h"       // Required for: printableName
#include "shell/browser_run.h"       // Required for: runInBrowser, tellPageBadCommandLine
#include "shell/command_line.h"      // Required for: CommandLine, parseCommandLine
#include "shell/help_text.h"         // Required for: helpText, versionText

int main(int argc, char** argv) {
    CommandLine commandLine;
    std::string error;
    if (!parseCommandLine(argc, argv, &commandLine, &error)) {
        std::fprintf(stderr, "halcyone: %s\n", printableName(error).c_str());
        tellPageBadCommandLine(error.c_str());
        return 2;
    }
    if (commandLine.help) {
        std::fputs(helpText().c_str(), stdout);
        return 0;
    }
    if (commandLine.version) {
        std::fputs(versionText({HALCYONE_GIT_COMMIT, HALCYONE_BUILD_TYPE}).c_str(), stdout);
        return 0;
    }
    if (!commandLine.dataGiven) commandLine.dataDir = "/data";
    if (commandLine.offline()) return drawStillFrame(commandLine);
    return runInBrowser(commandLine);
}
