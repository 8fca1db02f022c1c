/*
 * Feeds the environment's values to xdgMediaPlaces; the ~ in userMediaFolder is literal text for a
 * message, not a path to open.
 */
#include "os/media_places.h"

#include "os/environment.h"

std::vector<MediaPlace> systemMediaPlaces() {
    return xdgMediaPlaces(environmentValue("XDG_DATA_HOME"), environmentValue("HOME"),
                          environmentValue("XDG_DATA_DIRS"));
}

std::string userMediaFolder() { return "~/.local/share/halcyone"; }

std::string installedMediaGenerator() { return "halcyone-make-media"; }
