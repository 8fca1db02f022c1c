/*
 * Builds the list of Windows media folders, from the program's own folder to the user's.
 */
#include "os/media_places.h"

#include "os/environment.h"
#include "os/program_folder.h"

std::vector<MediaPlace> systemMediaPlaces() {
    std::vector<MediaPlace> places;
    const std::string beside = programFolder();
    if (!beside.empty()) places.push_back({beside + "\\data", beside + "\\data"});
    places.push_back({"data", ".\\data"});
    // An unset variable reads as "", which would otherwise give \Halcyone at the root of the
    // current drive.
    const std::string local = environmentValue("LOCALAPPDATA");
    if (!local.empty()) places.push_back({local + "\\Halcyone", local + "\\Halcyone"});
    return places;
}

std::string userMediaFolder() { return "%LOCALAPPDATA%\\Halcyone"; }

std::string installedMediaGenerator() { return ""; }
