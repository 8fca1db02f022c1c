#include <cstdio>
#include <string>
#include <vector>

#include "build_info.h"              // Required for: HALCYONE_GIT_COMMIT
#include "offline/join.h"            // Required for: runJoin
#include "offline/offline_render.h"  // Required for: runOfflineRender
#include "offline/render_jobs.h"     // Required for: runRenderJobs
#include "os/environment.h"          // Required for: environmentValue
#include "os/media_places.h"         // Required for: systemMediaPlaces, userMediaFolder
#include "os/printable_name.h"       // Required for: printableName
#include "os/program_folder.h"       // Required for: programFolder, programFile, isExecutableFile
#include "os/program_start.h"        // Required for: startProgram
#include "shell/command_line.h"      // Required for: CommandLine, parseCommandLine
#include "shell/demo_main.h"         // Required for: runDemo, listAudioDevices
#include "shell/help_text.h"         // Required for: helpText, versionText
#include "shell/media_search.h"      // Required for: MediaEnvironment, findMediaFolder
#include "shell/plan_report.h"       // Required for: printPlan
#include "shell/screen_saver_arguments.h"  // Required for: isScreenSaverProgramName
#include "shell/screen_saver_start.h"      // Required for: startScreenSaver
#include "shell/stdout_check.h"      // Required for: finishOutput

namespace {

// How to write the sample media from here: the generator installed beside this program, or the
// one in the build tree beside it; empty where the program comes with its media and no generator.
std::string makeMediaCommand() {
    const std::string folder = programFolder();
    const std::string target = userMediaFolder();
    if (!folder.empty() && isExecutableFile(folder + "/halcyone-make-media")) return "halcyone-make-media " + target;
    if (!folder.empty() && isExecutableFile(folder + "/tools/make-media"))
        return folder + "/tools/make-media " + target;
    const std::string installed = installedMediaGenerator();
    return installed.empty() ? installed : installed + " " + target;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments = startProgram(argc, argv);
    std::vector<char*> argumentPointers;
    for (std::string& argument : arguments) argumentPointers.push_back(&argument[0]);
    argumentPointers.push_back(nullptr);

    CommandLine commandLine;
    std::string error;
    // Under a screen saver's name (halcyone.scr) the arguments are the saver's: /s, /p HWND, /c.
    if (isScreenSaverProgramName(programPath())) {
        const int status = startScreenSaver(arguments, &commandLine);
        if (status != kRunTheSaver) return status;
    } else if (!parseCommandLine(int(arguments.size()), argumentPointers.data(), &commandLine, &error)) {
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
    env.systemPlaces = systemMediaPlaces();
    const MediaSearch media =
        findMediaFolder(commandLine.dataGiven ? commandLine.dataDir : std::string(), env, makeMediaCommand());
    if (media.status != 0) {
        std::fprintf(stderr, "halcyone: %s\n", printableName(media.error).c_str());
        return media.status;
    }
    commandLine.dataDir = media.folder;

    // What every part of a render records, so that only parts of one build are joined.
    commandLine.programVersion = std::string(HALCYONE_VERSION) + " (" + HALCYONE_GIT_COMMIT + ")";
    if (commandLine.printPlan) return printPlan(commandLine);
    if (commandLine.join()) return runJoin(commandLine);
    // A render is split into parts on every core unless it is one part itself (--part).
    if (commandLine.offline() && commandLine.partIndex == 0) return runRenderJobs(commandLine);
    if (commandLine.offline()) return runOfflineRender(commandLine);
    return runDemo(commandLine);
}
