/*
 * Reads back media files for checking: stream properties by running ffprobe and parsing its text,
 * and PNG pixels through libpng's simplified API. probeStreams makes one map per output line, and
 * streamOfType picks from that list.
 */
#include "support/media_probe.h"

#include <png.h>

#include <cstring>
#include <sstream>

#include "support/running_program.h"

std::vector<StreamInfo> probeStreams(const std::string& path) {
    // The compact writer with p=0 prints one stream per line without a section name, such as
    // codec_type=audio|channels=2, which is the form parsed below.
    const ProgramResult r = runProgram(
        {"ffprobe", "-v", "error", "-show_entries",
         "stream=codec_type,codec_name,width,height,nb_frames,r_frame_rate,duration,sample_rate,channels,pix_fmt,"
         "color_space,color_transfer,color_primaries,color_range",
         "-of", "compact=p=0", path},
        60000);
    std::vector<StreamInfo> streams;
    // Status stays -1 when ffprobe cannot start or times out, so those cases return an empty list
    // too.
    if (r.status != 0) return streams;
    std::istringstream lines(r.out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        StreamInfo info;
        std::istringstream fields(line);
        std::string field;
        while (std::getline(fields, field, '|')) {
            // Splits at the first '=', so a value may itself contain one.
            const size_t eq = field.find('=');
            if (eq != std::string::npos) info[field.substr(0, eq)] = field.substr(eq + 1);
        }
        streams.push_back(info);
    }
    return streams;
}

StreamInfo streamOfType(const std::vector<StreamInfo>& streams, const std::string& type) {
    for (const StreamInfo& s : streams) {
        auto it = s.find("codec_type");
        if (it != s.end() && it->second == type) return s;
    }
    return {};
}

bool readPng(const std::string& path, PngPicture* picture) {
    png_image image;
    // libpng requires a zeroed struct with its version set before the read begins.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // Set between begin and finish, this makes libpng convert any PNG to 8-bit RGBA.
    // PNG_IMAGE_SIZE below depends on it.
    image.format = PNG_FORMAT_RGBA;
    picture->width = int(image.width);
    picture->height = int(image.height);
    picture->rgba.assign(PNG_IMAGE_SIZE(image), 0);
    // A failure here leaves the size set and the pixels possibly incomplete, so callers must go by
    // the return value.
    if (!png_image_finish_read(&image, nullptr, picture->rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}
