#include "io/wav_writer.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

void put16(unsigned char* p, std::uint32_t v) {
    p[0] = (unsigned char)(v & 0xff);
    p[1] = (unsigned char)((v >> 8) & 0xff);
}
void put32(unsigned char* p, std::uint32_t v) {
    put16(p, v & 0xffff);
    put16(p + 2, v >> 16);
}

// The canonical 44-byte header: RIFF, a 16-byte PCM fmt chunk, then the data chunk.
void fillHeader(unsigned char* h, int sampleRate, int channels, std::uint32_t dataBytes) {
    const std::uint32_t blockAlign = std::uint32_t(channels) * 2;
    std::memcpy(h, "RIFF", 4);
    put32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put32(h + 16, 16);
    put16(h + 20, 1);  // PCM
    put16(h + 22, std::uint32_t(channels));
    put32(h + 24, std::uint32_t(sampleRate));
    put32(h + 28, std::uint32_t(sampleRate) * blockAlign);
    put16(h + 32, blockAlign);
    put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    put32(h + 40, dataBytes);
}

constexpr std::int64_t kMaxDataBytes = 0xffffffffLL - 36;

}  // namespace

WavWriter::~WavWriter() { discard(); }

std::int16_t WavWriter::toPcm16(float sample) {
    if (std::isnan(sample)) return 0;
    if (sample <= -1.0f) return -32767;
    if (sample >= 1.0f) return 32767;
    return std::int16_t(std::lrint(double(sample) * 32767.0));
}

bool WavWriter::open(const std::string& path, int sampleRate, int channels, std::string* error) {
    discard();
    path_ = path;
    sampleRate_ = sampleRate;
    channels_ = channels;
    frames_ = 0;
    const std::string temporary = StagedPath::temporaryFor(path);
    file_ = std::fopen(temporary.c_str(), "wb");
    if (file_ == nullptr) {
        *error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    staged_ = StagedPath(path, temporary);
    unsigned char header[44];
    fillHeader(header, sampleRate, channels, 0);
    // The sizes are filled in by close().
    if (std::fwrite(header, 1, sizeof header, file_) != sizeof header) {
        *error = "cannot write " + path + ": " + std::strerror(errno);
        discard();
        return false;
    }
    return true;
}

bool WavWriter::write(const float* samples, std::int64_t frames, std::string* error) {
    if (file_ == nullptr) {
        *error = "cannot write " + path_ + ": not open";
        return false;
    }
    if ((frames_ + frames) * channels_ * 2 > kMaxDataBytes) {
        *error = "cannot write " + path_ + ": the sound is longer than a WAV file can hold";
        return false;
    }
    std::vector<unsigned char> bytes(size_t(frames) * size_t(channels_) * 2);
    for (size_t i = 0; i < size_t(frames) * size_t(channels_); ++i)
        put16(&bytes[2 * i], std::uint16_t(toPcm16(samples[i])));
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        *error = "cannot write " + path_ + ": " + std::strerror(errno);
        return false;
    }
    frames_ += frames;
    return true;
}

bool WavWriter::close(std::string* error) {
    if (file_ == nullptr) {
        *error = "cannot write " + path_ + ": not open";
        return false;
    }
    unsigned char header[44];
    fillHeader(header, sampleRate_, channels_, std::uint32_t(frames_ * channels_ * 2));
    bool ok = std::fseek(file_, 0, SEEK_SET) == 0 && std::fwrite(header, 1, sizeof header, file_) == sizeof header;
    ok = ok && std::fflush(file_) == 0;
    const int savedErrno = errno;
    ok = (std::fclose(file_) == 0) && ok;
    file_ = nullptr;
    if (ok && staged_.commit()) return true;
    *error = "cannot write " + path_ + ": " + std::strerror(ok ? errno : savedErrno);
    staged_.discard();
    return false;
}

void WavWriter::discard() {
    if (file_ == nullptr) return;
    std::fclose(file_);
    file_ = nullptr;
    staged_.discard();
}
