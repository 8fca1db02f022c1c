#include "os/settings_folder.h"

std::string xdgSettingsFolder(const std::string& xdgConfigHome, const std::string& home) {
    // The XDG base-directory rules say a relative XDG_CONFIG_HOME is to be ignored.
    if (!xdgConfigHome.empty() && xdgConfigHome[0] == '/') return xdgConfigHome + "/halcyone";
    if (!home.empty()) return home + "/.config/halcyone";
    return "";
}
