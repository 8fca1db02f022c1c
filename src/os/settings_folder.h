#pragma once
// Where a user's own settings for this program are kept, and making that folder.
#include <string>

// Windows: %APPDATA%\Halcyone (roaming with the user's profile). Linux: $XDG_CONFIG_HOME/halcyone,
// ~/.config/halcyone when that is unset. Empty when the system names no such place.
std::string userSettingsFolder();
// A file of that name in it, joined in the system's own way; empty when there is no folder.
std::string userSettingsFile(const std::string& name);

// The XDG rule on its own, from the variables' values.
std::string xdgSettingsFolder(const std::string& xdgConfigHome, const std::string& home);

// Creates the folder and any missing parent. True when it is there afterwards; false with errno
// set when it cannot be made (or something other than a folder is in the way: ENOTDIR).
bool makeFolders(const std::string& path);
