#include <cstdio>
#include <string>

#include "offline/offline_render.h"  // Required for: runOfflineRender
#include "shell/command_line.h"      // Required for: CommandLine, parseCommandLine, commandLineUsage
#include "shell/demo_main.h"         // Required for: runDemo
#include "shell/plan_report.h"       // Required for: printPlan

int main(int argc, char** argv) {
    CommandLine commandLine;
    std::string error;
    if (!parseCommandLine(argc, argv, &commandLine, &error)) {
        std::fprintf(stderr, "halcyone: %s\n", error.c_str());
        return 2;
    }
    if (commandLine.help) {
        std::fputs(commandLineUsage(), stdout);
        return 0;
    }
    if (commandLine.version) {
        std::printf("halcyone %s\n", HALCYONE_VERSION);
        return 0;
    }
    if (commandLine.printPlan) return printPlan(commandLine);
    if (commandLine.offline()) return runOfflineRender(commandLine);
    return runDemo(commandLine);
}
