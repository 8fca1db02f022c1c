#pragma once
// What --help and --version print on stdout.
#include <string>

std::string helpText();

// Where this copy came from: handed in by main(), which alone is rebuilt when the commit changes.
struct BuildInfo {
    std::string commit;
    std::string buildType;
};

// The version, the build's origin, the libraries the program runs with, the copyright and the licence.
std::string versionText(const BuildInfo& build);
