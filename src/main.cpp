#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "build_info.h"              // Required for: HALCYONE_GIT_COMMIT
#include "offline/offline_render.h"  // Required for: runOfflineRender
#include "shell/command_line.h"      // Required for: CommandLine, parseCommandLine
#include "shell/demo_main.h"         // Required for: runDemo, listAudioDevices
#include "shell/help_text.h"         // Required for: helpText, versionText
#include "shell/media_search.h"      // Required for: MediaEnvironment, findMediaFolder
#include "shell/plan_report.h"       // Required for: printPlan

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The folder this program was started from, or empty.
std::string programFolder() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "";
    const std::string self(path, size_t(n));
    return self.substr(0, self.rfind('/'));
}

// How to write the sample media from here: the generator installed beside this program, or the
// one in the build tree beside it.
std::string makeMediaCommand() {
    const std::string folder = programFolder();
    const std::string target = "~/.local/share/halcyone";
    if (!folder.empty() && access((folder + "/halcyone-make-media").c_str(), X_OK) == 0)
        return "halcyone-make-media " + target;
    if (!folder.empty() && access((folder + "/tools/make-media").c_str(), X_OK) == 0)
        return folder + "/tools/make-media " + target;
    return "halcyone-make-media " + target;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine commandLine;
    std::string error;
    if (!parseCommandLine(argc, argv, &commandLine, &error)) {
        std::fprintf(stderr, "halcyone: %s\n", error.c_str());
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
    if (commandLine.listAudioDevices()) return listAudioDevices();

    MediaEnvironment env;
    env.halcyoneData = environment("HALCYONE_DATA");
    env.xdgDataHome = environment("XDG_DATA_HOME");
    env.home = environment("HOME");
    env.xdgDataDirs = environment("XDG_DATA_DIRS");
    const MediaSearch media =
        findMediaFolder(commandLine.dataGiven ? commandLine.dataDir : std::string(), env, makeMediaCommand());
    if (media.status != 0) {
        std::fprintf(stderr, "halcyone: %s\n", media.error.c_str());
        return media.status;
    }
    commandLine.dataDir = media.folder;

    if (commandLine.printPlan) return printPlan(commandLine);
    if (commandLine.offline()) return runOfflineRender(commandLine);
    return runDemo(commandLine);
}
