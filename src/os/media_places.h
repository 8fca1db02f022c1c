#pragma once
// Where this system keeps an application's data, for the demo's media folder: the places tried
// after --data and $HALCYONE_DATA, in order.
#include <string>
#include <vector>

struct MediaPlace {
    std::string path;     // as it is opened
    std::string shownAs;  // as a message names it
};

// Linux: ./data, $XDG_DATA_HOME/halcyone (~/.local/share/halcyone), then each $XDG_DATA_DIRS entry
// + /halcyone (/usr/local/share and /usr/share by default), where an installed copy keeps them.
// Windows: data\ beside the program (where the zip puts it), .\data, %LOCALAPPDATA%\Halcyone.
std::vector<MediaPlace> systemMediaPlaces();

// The XDG rule on its own, from the variables' values.
std::vector<MediaPlace> xdgMediaPlaces(const std::string& xdgDataHome, const std::string& home,
                                       const std::string& xdgDataDirs);

// The folder a user's own sample set is written to, for the message that says how to make one.
std::string userMediaFolder();

// The name of the sample-media generator when an installed copy puts it on the PATH; empty where the
// program comes with its media instead.
std::string installedMediaGenerator();
