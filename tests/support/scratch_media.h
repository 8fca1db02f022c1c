#pragma once
// A scratch directory with a media folder written into it at test time ("media" inside it): the
// set-up of the tests that run the real program on a short, known time line. The constructor
// throws std::runtime_error when the folder cannot be written (GoogleTest reports it as the test's
// failure).
#include <string>

#include "support/media_folder.h"
#include "support/scratch_dir.h"

struct ScratchMedia {
    // Songs of one second each, with the pictures: a time line of a few seconds.
    static MediaFolderOptions shortSongs();

    explicit ScratchMedia(const MediaFolderOptions& options = shortSongs());

    ScratchDir dir;
    const std::string media;  // the media folder, for --data
};
