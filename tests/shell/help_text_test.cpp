/*
 * Reads the program's help and version texts back: measures the line widths, parses the printed
 * examples as real command lines and looks for the fixed lines of the version text. The helpers
 * cut the help into lines and words.
 */
#include "shell/help_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "shell/command_line.h"

namespace {
// A line break at the end of the text adds no empty last line.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// The command lines under "Examples:", each without the program's name, split at spaces.
std::vector<std::vector<std::string>> exampleCommands(const std::string& help) {
    std::vector<std::vector<std::string>> commands;
    bool inExamples = false;
    for (const std::string& line : linesOf(help)) {
        // An unindented line is a heading and switches the section on or off. Blank lines change
        // nothing, so examples may have gaps between them.
        if (!line.empty() && line[0] != ' ') inExamples = line == "Examples:";
        const std::string prefix = "    halcyone ";
        if (!inExamples || line.compare(0, prefix.size(), prefix) != 0) continue;
        // Splits at white space alone; quotes have no meaning here, so a quoted value with a space
        // would come apart.
        std::istringstream words(line.substr(prefix.size()));
        std::vector<std::string> args;
        for (std::string word; words >> word;) args.push_back(word);
        commands.push_back(args);
    }
    return commands;
}
}  // namespace

TEST(HelpText, HelpFitsEightyColumns) {
    for (const std::string& line : linesOf(helpText())) EXPECT_LE(line.size(), 80u) << line;
}

TEST(HelpText, ExamplesAreCommandLinesTheProgramTakes) {
    const auto commands = exampleCommands(helpText());
    // Without this the loop would pass on an empty list if the heading or the indent changed.
    ASSERT_GE(commands.size(), 2u);
    for (const auto& args : commands) {
        std::vector<const char*> argv = {"halcyone"};
        for (const std::string& arg : args) argv.push_back(arg.c_str());
        CommandLine commandLine;
        std::string error;
        EXPECT_TRUE(parseCommandLine(int(argv.size()), argv.data(), &commandLine, &error)) << args[0] << ": " << error;
    }
}

TEST(HelpText, VersionNamesTheCopyrightAndTheLicence) {
    const std::string version = versionText({"0123456789ab", "Release"});
    // rfind from position 0 can match only at the start, so this is a starts-with test.
    EXPECT_EQ(version.rfind("halcyone " HALCYONE_VERSION "\n", 0), 0u) << version;
    EXPECT_NE(version.find("commit 0123456789ab, Release build"), std::string::npos) << version;
    EXPECT_NE(version.find("Copyright (C) 2026 The Halcyone developers"), std::string::npos) << version;
    EXPECT_NE(version.find("License: MIT"), std::string::npos) << version;
}
