#include "os/settings_folder.h"

std::string xdgSettingsFolder(const std::string& xdgConfigHome, const std::string& home) {
    // The specification behind XDG_CONFIG_HOME says a relative value is to be ignored.
    if (!xdgConfigHome.empty() && xdgConfigHome[0] == '/') return xdgConfigHome + "/halcyone";
    if (!home.empty()) return home + "/.config/halcyone";
    return "";
}
