#pragma once
// Whether a name may receive an output file. Only a regular file (or nothing) at the name is ever
// replaced: renaming a finished render onto a link, a FIFO, a device or a folder would destroy
// something that is not a render (as root, --render /dev/null would replace the device).
#include <string>

// Empty when nothing or a regular file stands at path (the link itself is looked at, not what it
// points to); otherwise what stands there, e.g. "it is a device (not a regular file)".
std::string whyNotReplaceable(const std::string& path);

// Creates a file that did not exist, under the first free name of candidate(0), candidate(1), ...
// (at most `attempts`), exclusively: nothing already there is opened or truncated. Returns the
// name, with the descriptor (not inherited) in *fd; empty with errno set when none could be created.
std::string createFresh(std::string (*candidate)(const std::string& base, int n), const std::string& base, int attempts,
                        int* fd);
