#include <cstdio>
#include <string>

#include "build_info.h"              // Required for: HALCYONE_GIT_COMMIT
#include "offline/offline_render.h"  // Required for: runOfflineRender
#include "os/environment.h"          // Required for: environmentValue
#include "os/printable_name.h"       // Required for: printableName
#include "os/program_folder.h"       // Required for: programFolder, isExecutableFile
#include "shell/command_line.h"      // Required for: CommandLine, parseCommandLine
#include "shell/demo_main.h"         // Required for: runDemo, listAudioDevices
#include "shell/help_text.h"         // Required for: helpText, versionText
#include "shell/media_search.h"      // Required for: MediaEnvironment, findMediaFolder
#include "shell/plan_report.h"       // Required for: printPlan
#include "shell/stdout_check.h"      // Required for: finishOutput

namespace {

// How to write the sample media from here: the generator installed beside this program, or the
// one in the build tree beside it.
std::string makeMediaCommand() {
    const std::string folder = programFolder();
    const std::string target = "~/.local/share/halcyone";
    if (!folder.empty() && isExecutableFile(folder + "/halcyone-make-media")) return "halcyone-make-media " + target;
    if (!folder.empty() && isExecutableFile(folder + "/tools/make-media"))
        return folder + "/tools/make-media " + target;
    return "halcyone-make-media " + target;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine commandLine;
    std::string error;
    if (!parseCommandLine(argc, argv, &commandLine, &error)) {
        std::fprintf(stderr, "halcyone: %s\n", printableName(error).c_str());
        return 2;
    }
    if (commandLine.help) {
        std::fputs(helpText().c_str(), stdout);
        return finishOutput(stdout);
    }
    if (commandLine.version) {
        std::fputs(versionText({HALCYONE_GIT_COMMIT, HALCYONE_BUILD_TYPE}).c_str(), stdout);
        return finishOutput(stdout);
    }
    if (commandLine.listAudioDevices()) {
        const int status = listAudioDevices();
        return status != 0 ? status : finishOutput(stdout);
    }

    MediaEnvironment env;
    env.halcyoneData = environmentValue("HALCYONE_DATA");
    env.xdgDataHome = environmentValue("XDG_DATA_HOME");
    env.home = environmentValue("HOME");
    env.xdgDataDirs = environmentValue("XDG_DATA_DIRS");
    const MediaSearch media =
        findMediaFolder(commandLine.dataGiven ? commandLine.dataDir : std::string(), env, makeMediaCommand());
    if (media.status != 0) {
        std::fprintf(stderr, "halcyone: %s\n", printableName(media.error).c_str());
        return media.status;
    }
    commandLine.dataDir = media.folder;

    if (commandLine.printPlan) return printPlan(commandLine);
    if (commandLine.offline()) return runOfflineRender(commandLine);
    return runDemo(commandLine);
}
