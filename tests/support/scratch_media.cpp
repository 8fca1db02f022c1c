/*
 * Fills a scratch directory's media folder with generated files, throwing if that fails.
 */
#include "support/scratch_media.h"

#include <filesystem>
#include <stdexcept>

MediaFolderOptions ScratchMedia::shortSongs() {
    MediaFolderOptions options;
    options.songSeconds = 1.0;
    return options;
}

// dir is declared before media, so it exists when media's initializer uses it.
ScratchMedia::ScratchMedia(const MediaFolderOptions& options) : media(dir.file("media")) {
    std::filesystem::create_directories(media);
    std::string error;
    if (!writeMediaFolder(media, options, &error)) throw std::runtime_error("cannot write the media folder: " + error);
}
