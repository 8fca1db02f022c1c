#pragma once
// Where the demo's songs and pictures are looked for, in order: --data DIR, $HALCYONE_DATA, then the
// system's own places (os/media_places.h: ./data and the XDG data folders on Linux; data\ beside the
// program, .\data and %LOCALAPPDATA%\Halcyone on Windows).
#include <string>
#include <vector>

#include "os/media_places.h"

// The environment the search depends on, read once by main() and handed down.
struct MediaEnvironment {
    std::string halcyoneData;              // $HALCYONE_DATA
    std::vector<MediaPlace> systemPlaces;  // systemMediaPlaces()
};

// The folders in the order they are tried (--data alone when it is given).
std::vector<MediaPlace> mediaSearchPlaces(const std::string& dataFlag, const MediaEnvironment& env);

struct MediaSearch {
    int status = 0;      // 0: found; 1: none of the places holds a demo file; 2: --data is no folder
    std::string folder;  // the folder to use
    std::string error;   // the one-line reason otherwise
};

// The first place that is a folder holding any of the demo's files. A --data folder is used as it
// stands (files missing from it are warned about one by one as they are read).
// makeMediaCommand: the command that writes a sample set, named in the message when nothing is found
// (empty where there is none).
MediaSearch findMediaFolder(const std::string& dataFlag, const MediaEnvironment& env,
                            const std::string& makeMediaCommand);
