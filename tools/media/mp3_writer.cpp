#include "media/mp3_writer.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace {

struct LameDeleter {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

bool fail(std::string* error, const std::string& reason) {
    if (error != nullptr) *error = reason;
    return false;
}

// LAME takes at most this many frames per call comfortably; the output bound below follows its own
// rule of thumb (1.25 x samples + 7200 bytes).
constexpr std::size_t kChunkFrames = 8192;

// LAME fills process-wide tables while an encoder starts up; songs encoded on two threads must not
// start at the same moment.
std::mutex lameStartup;

}  // namespace

bool writeMp3(const std::string& path, const float* interleaved, std::size_t frames, const Mp3Options& options,
              std::string* error) {
    if (options.channels != 1 && options.channels != 2)
        return fail(error, path + ": mp3 needs 1 or 2 channels, not " + std::to_string(options.channels));
    if (interleaved == nullptr && frames > 0) return fail(error, path + ": no samples given");

    std::unique_lock<std::mutex> startup(lameStartup);
    std::unique_ptr<lame_global_flags, LameDeleter> lame(lame_init());
    if (!lame) return fail(error, path + ": lame_init failed");
    lame_global_flags* gf = lame.get();
    lame_set_in_samplerate(gf, options.sampleRate);
    lame_set_out_samplerate(gf, options.sampleRate);
    lame_set_num_channels(gf, options.channels);
    lame_set_mode(gf, options.channels == 1 ? MONO : JOINT_STEREO);
    lame_set_quality(gf, options.encoderQuality);
    lame_set_bWriteVbrTag(gf, 1);
    lame_set_write_id3tag_automatic(gf, 0);
    if (options.vbr) {
        lame_set_VBR(gf, vbr_default);
        lame_set_VBR_quality(gf, static_cast<float>(options.vbrQuality));
    } else {
        lame_set_VBR(gf, vbr_off);
        lame_set_brate(gf, options.bitrateKbps);
    }
    if (lame_init_params(gf) < 0)
        return fail(error, path + ": LAME rejected the settings (" + std::to_string(options.sampleRate) + " Hz, " +
                               std::to_string(options.bitrateKbps) + " kbps)");
    startup.unlock();

    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) return fail(error, path + ": cannot create the file");

    std::vector<unsigned char> out(kChunkFrames * 5 / 4 + 7200);
    std::vector<float> left;
    auto put = [&](int bytes) {
        return bytes >= 0 && std::fwrite(out.data(), 1, static_cast<std::size_t>(bytes), file.get()) ==
                                 static_cast<std::size_t>(bytes);
    };
    const int outSize = static_cast<int>(out.size());
    for (std::size_t done = 0; done < frames; done += kChunkFrames) {
        const int n = static_cast<int>(std::min(kChunkFrames, frames - done));
        const float* chunk = interleaved + done * static_cast<std::size_t>(options.channels);
        int bytes;
        if (options.channels == 2) {
            bytes = lame_encode_buffer_interleaved_ieee_float(gf, chunk, n, out.data(), outSize);
        } else {
            // LAME ignores the right channel in mono mode; pass the left twice.
            bytes = lame_encode_buffer_ieee_float(gf, chunk, chunk, n, out.data(), outSize);
        }
        if (bytes < 0) return fail(error, path + ": LAME failed to encode (" + std::to_string(bytes) + ")");
        if (!put(bytes)) return fail(error, path + ": write failed");
    }
    if (!put(lame_encode_flush(gf, out.data(), outSize))) return fail(error, path + ": write failed at the end");

    // The first frame of the file was reserved for the LAME/Xing tag; it can only be filled in now
    // that the frame count, delay and padding are known.
    const std::size_t tagSize = lame_get_lametag_frame(gf, out.data(), out.size());
    if (tagSize == 0 || tagSize > out.size()) return fail(error, path + ": LAME gave no header frame");
    if (std::fseek(file.get(), 0, SEEK_SET) != 0 || std::fwrite(out.data(), 1, tagSize, file.get()) != tagSize)
        return fail(error, path + ": cannot write the header frame");
    if (std::fflush(file.get()) != 0) return fail(error, path + ": write failed");
    return true;
}
