/*
 * Builds media files whose headers lie about their size, by encoding a small valid file and
 * patching the size fields in its bytes. Both functions search for the header instead of assuming
 * its offset, and record a test failure if it is not found.
 */
#include "support/damaged_media.h"

#include <gtest/gtest.h>

#include "media/jpeg_writer.h"
#include "support/scratch_dir.h"
#include "support/song_files.h"

std::vector<unsigned char> songClaimingAbsurdLength() {
    Mp3Options options;
    options.sampleRate = 48000;
    options.bitrateKbps = 128;
    std::vector<unsigned char> bytes = readBytes(writeCosineSong("absurd_source.mp3", 1.0, 440.0, 0.5, options));
    const std::string text(bytes.begin(), bytes.end());
    size_t tag = text.find("Info");
    if (tag == std::string::npos) tag = text.find("Xing");
    EXPECT_NE(tag, std::string::npos);
    // EXPECT_NE does not stop the function, so this return keeps npos from being used as an index.
    if (tag == std::string::npos) return bytes;
    // The four flag bytes follow the four-letter tag, high byte first, so bit 0 sits in byte tag +
    // 7 and the frame count starts at tag + 8.
    EXPECT_TRUE(bytes[tag + 7] & 1);  // the frame count is present
    const unsigned char claim[4] = {0x7f, 0xff, 0xff, 0xff};
    for (int i = 0; i < 4; ++i) bytes[tag + 8 + size_t(i)] = claim[i];
    bytes.resize(923);
    return bytes;
}

std::vector<unsigned char> jpegClaimingSide(int side) {
    ScratchDir dir;
    const std::vector<unsigned char> grey(8 * 8, 128);
    std::string error;
    EXPECT_TRUE(writeJpeg(dir.file("small.jpg"), grey.data(), 8, 8, 1, JpegOptions(), &error)) << error;
    std::vector<unsigned char> bytes = readBytes(dir.file("small.jpg"));
    for (size_t i = 0; i + 9 < bytes.size(); ++i) {
        // After the two marker bytes come a two-byte length and one precision byte, so height is
        // at i + 5 and width at i + 7.
        if (bytes[i] != 0xff || bytes[i + 1] != 0xc0) continue;
        for (size_t at : {i + 5, i + 7}) {
            // Both fields are 16 bits, high byte first: 16384 is written as 0x40, 0x00. A side
            // above 65535 loses its upper bits.
            bytes[at] = (unsigned char)(side >> 8);
            bytes[at + 1] = (unsigned char)(side & 0xff);
        }
        return bytes;
    }
    ADD_FAILURE() << "no frame header in the small JPEG";
    return bytes;
}
