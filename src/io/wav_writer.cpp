/*
 * Turns interleaved float samples into 16-bit PCM and appends them to a staged temporary file,
 * which takes its final name once its header is complete. open() writes a header with a data size
 * of zero, write() appends samples and counts whole frames, and close() or keepFirst() rewrites
 * the header from that count and commits. fd_ marks a file in progress: without it, writing and
 * finishing fail and discard() does nothing.
 */
#include "io/wav_writer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "os/file_io.h"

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

// The RIFF size field stores 36 plus the data bytes in 32 bits, so data beyond 4294967259 bytes
// would wrap that sum.
constexpr std::int64_t kMaxDataBytes = 0xffffffffLL - 36;
constexpr std::int64_t kHeaderBytes = 44;

}  // namespace

WavWriter::~WavWriter() { discard(); }

std::int16_t WavWriter::toPcm16(float sample) {
    // NaN fails both range checks below, so it must be caught before lrint. Scaling by 32767 keeps
    // the range symmetric: -1 gives -32767, and 0.25 gives 8191.75, rounded to 8192.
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
    fd_ = staged_.createTemporary(path);
    if (fd_ < 0) {
        *error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    unsigned char header[kHeaderBytes];
    fillHeader(header, sampleRate, channels, 0);
    // The sizes are filled in by close().
    if (!writeAll(fd_, header, sizeof header)) {
        *error = "cannot write " + path + ": " + std::strerror(errno);
        discard();
        return false;
    }
    return true;
}

bool WavWriter::write(const float* samples, std::int64_t frames, std::string* error) {
    if (fd_ < 0) {
        *error = "cannot write " + path_ + ": not open";
        return false;
    }
    // A block that does not fit is refused whole, before any byte is written, so frames_ still
    // matches the file.
    if ((frames_ + frames) * channels_ * 2 > kMaxDataBytes) {
        *error = "cannot write " + path_ + ": the sound is longer than a WAV file can hold";
        return false;
    }
    std::vector<unsigned char> bytes(size_t(frames) * size_t(channels_) * 2);
    for (size_t i = 0; i < size_t(frames) * size_t(channels_); ++i)
        put16(&bytes[2 * i], std::uint16_t(toPcm16(samples[i])));
    if (!writeAll(fd_, bytes.data(), bytes.size())) {
        *error = "cannot write " + path_ + ": " + std::strerror(errno);
        return false;
    }
    frames_ += frames;
    return true;
}

bool WavWriter::writeHeaderAndCommit(std::string* error) {
    unsigned char header[kHeaderBytes];
    fillHeader(header, sampleRate_, channels_, std::uint32_t(frames_ * channels_ * 2));
    bool ok = writeAt(fd_, header, sizeof header, 0);
    // closeFile() may change errno, so the header write's reason is saved first; a failed close is
    // reported only when that write succeeded.
    int savedErrno = errno;
    if (!closeFile(fd_) && ok) {
        ok = false;
        savedErrno = errno;
    }
    // Cleared before the commit because the descriptor is finished with either way. discard()
    // would now return early, so a failure below discards staged_ directly.
    fd_ = -1;
    if (ok && staged_.commit()) return true;
    *error = "cannot write " + path_ + ": " + std::strerror(ok ? errno : savedErrno);
    staged_.discard();
    return false;
}

bool WavWriter::close(std::string* error) {
    if (fd_ < 0) {
        *error = "cannot write " + path_ + ": not open";
        return false;
    }
    return writeHeaderAndCommit(error);
}

bool WavWriter::keepFirst(std::int64_t frames, std::int64_t* kept, std::string* error) {
    *kept = 0;
    if (fd_ < 0) {
        *error = "cannot write " + path_ + ": not open";
        return false;
    }
    // With 100 frames written, a request for 250 keeps 100; a negative request keeps none and
    // leaves just the header.
    frames_ = std::min(frames_, std::max<std::int64_t>(0, frames));
    // A write cut short by the full disk may have left part of a frame behind the last whole one.
    if (!truncateFile(fd_, kHeaderBytes + frames_ * channels_ * 2)) {
        *error = "cannot write " + path_ + ": " + std::strerror(errno);
        discard();
        return false;
    }
    if (!writeHeaderAndCommit(error)) return false;
    *kept = frames_;
    return true;
}

void WavWriter::discard() {
    if (fd_ < 0) return;
    closeFile(fd_);
    fd_ = -1;
    staged_.discard();
}
