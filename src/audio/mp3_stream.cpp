#include "audio/mp3_stream.h"

#include <mpg123.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "os/file_io.h"

namespace {

// No mp3 frame carries more than this many samples per byte of the file (the densest, MPEG 2.5
// layer III at 8 kbit/s, carries about 8; free format a few times more). A header that promises
// more than the file could hold is false, and believing it is costly: resampling to our rate
// makes libmpg123 walk every frame the header claims, tens of seconds for a few hundred bytes.
constexpr std::int64_t kMaxSamplesPerByte = 64;

// A song whose decoding ends this far before the length found when it was opened lost its end
// since: the file was truncated (or replaced by a shorter one) while it played. Resampling may
// shift the end by a few samples; a tenth of a second is far beyond that.
constexpr std::int64_t kCutShortSlackFrames = Mp3Stream::kRate / 10;

// Opened without blocking on a FIFO or device, and checked again once open, so that nothing swapped
// in after the check is read either. -1 with *reason on failure.
int openPlainFile(const std::string& path, std::int64_t* size, std::string* reason) {
    const int fd = openFileToRead(path, size, reason);
    if (fd >= 0 && *size == 0) {
        *reason = "the file is empty";
        closeFile(fd);
        return -1;
    }
    return fd;
}

void initLibraryOnce() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

// Quiet: this layer prints one line of its own per bad file. The resync limit stays at its
// default; unlimited resync would "decode" any file as noise.
void setCommonParameters(mpg123_handle* mh) { mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0); }

// True when the file's own header (LAME/Xing) promises more samples than its size allows. Read at
// the file's own rate, where taking the header's word costs nothing.
bool headerClaimsTooMuch(int fd, std::int64_t fileBytes) {
    int err = MPG123_OK;
    mpg123_handle* mh = mpg123_new(nullptr, &err);
    if (mh == nullptr) return false;
    setCommonParameters(mh);
    bool tooMuch = false;
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_open_fd(mh, fd) == MPG123_OK && mpg123_getformat(mh, &rate, &channels, &encoding) == MPG123_OK) {
        const std::int64_t announced = mpg123_length(mh);
        tooMuch = announced > 0 && std::int64_t(announced) / kMaxSamplesPerByte > fileBytes;
    }
    mpg123_close(mh);
    mpg123_delete(mh);
    return tooMuch;
}

}  // namespace

std::unique_ptr<Mp3Stream> Mp3Stream::open(const std::string& path, std::string* reason, std::string* warning) {
    std::int64_t size = 0;
    const int fd = openPlainFile(path, &size, reason);
    if (fd < 0) return nullptr;
    std::unique_ptr<Mp3Stream> stream(new Mp3Stream());
    stream->fd_ = fd;
    initLibraryOnce();

    const bool falseHeader = headerClaimsTooMuch(fd, size);
    if (!seekTo(fd, 0)) {
        *reason = std::strerror(errno);
        return nullptr;
    }
    int err = MPG123_OK;
    mpg123_handle* mh = mpg123_new(nullptr, &err);
    if (mh == nullptr) {
        *reason = std::string("cannot start the mp3 decoder: ") + mpg123_plain_strerror(err);
        return nullptr;
    }
    stream->handle_ = mh;
    setCommonParameters(mh);
    // The length then comes from the frames themselves, found by the scan below.
    if (falseHeader) mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_IGNORE_INFOFRAME, 0.0);
    mpg123_param(mh, MPG123_FORCE_RATE, kRate, 0.0);
    mpg123_format_none(mh);
    mpg123_format(mh, kRate, MPG123_STEREO, MPG123_ENC_FLOAT_32);

    if (mpg123_open_fd(mh, fd) != MPG123_OK) {
        *reason = mpg123_strerror(mh);
        return nullptr;
    }
    // Opening succeeds on anything; whether the file holds mp3 frames shows here.
    long rate = 0;
    int channels = 0, encoding = 0;
    const int formatResult = mpg123_getformat(mh, &rate, &channels, &encoding);
    if (formatResult != MPG123_OK) {
        *reason = formatResult == MPG123_DONE ? std::string("not an mp3 file (no mp3 frames in it)")
                                              : std::string("not an mp3 file (") + mpg123_strerror(mh) + ")";
        return nullptr;
    }
    if (rate != kRate || channels != kChannels || encoding != MPG123_ENC_FLOAT_32) {
        *reason = "the decoder cannot give 44.1 kHz stereo float for it";
        return nullptr;
    }
    // With a LAME/Xing header the length is known before the scan; a scan that finds less means
    // the file was cut short.
    long encoderDelay = -1;
    mpg123_getstate(mh, MPG123_ENC_DELAY, &encoderDelay, nullptr);
    const std::int64_t announced = mpg123_length(mh);
    if (mpg123_scan(mh) != MPG123_OK) {
        *reason = std::string("cannot scan it: ") + mpg123_strerror(mh);
        return nullptr;
    }
    const std::int64_t scanned = mpg123_length(mh);
    if (scanned <= 0) {
        *reason = "no decodable audio in it";
        return nullptr;
    }
    stream->lengthFrames_ = scanned;
    stream->lengthMs_ = static_cast<unsigned>(static_cast<std::int64_t>(scanned) * 1000 / kRate);
    if (falseHeader) {
        *warning = "damaged: its header promises more audio than the file can hold; " +
                   std::to_string(stream->lengthMs_) + " ms decode";
    } else if (encoderDelay >= 0 && announced > scanned) {
        *warning = "damaged or cut short: its header promises " + std::to_string(announced * 1000 / kRate) +
                   " ms, only the first " + std::to_string(stream->lengthMs_) + " ms decode";
    }
    return stream;
}

Mp3Stream::~Mp3Stream() {
    if (handle_ != nullptr) {
        mpg123_close(handle_);
        mpg123_delete(handle_);
    }
    if (fd_ >= 0) closeFile(fd_);
}

std::size_t Mp3Stream::read(float* out, std::size_t frames) {
    std::size_t filled = 0;
    const std::size_t frameBytes = sizeof(float) * kChannels;
    while (filled < frames && !ended_) {
        size_t got = 0;
        const int rc = mpg123_read(handle_, out + filled * kChannels, (frames - filled) * frameBytes, &got);
        filled += got / frameBytes;
        position_ += static_cast<std::int64_t>(got / frameBytes);
        if (rc == MPG123_DONE) {
            ended_ = true;
            cutShort_ = position_ + kCutShortSlackFrames < lengthFrames_;
        } else if (rc == MPG123_NEW_FORMAT) {
            // The format is pinned, so a "new" one is the same; go on reading.
        } else if (rc != MPG123_OK) {
            decodeError_ = mpg123_errcode(handle_);
            if (decodeError_ == MPG123_OK) decodeError_ = rc;
            ended_ = true;
        } else if (got == 0) {
            ended_ = true;  // no progress: treat as the end rather than spin
            cutShort_ = position_ + kCutShortSlackFrames < lengthFrames_;
        }
    }
    return filled;
}

bool Mp3Stream::rewind() {
    ended_ = false;
    decodeError_ = 0;
    position_ = 0;
    cutShort_ = false;
    if (mpg123_seek(handle_, 0, SEEK_SET) < 0) {
        ended_ = true;
        decodeError_ = mpg123_errcode(handle_);
        if (decodeError_ == MPG123_OK) decodeError_ = MPG123_ERR;
        return false;
    }
    return true;
}

std::string Mp3Stream::decodeError() const {
    if (decodeError_ != 0) return std::string("decoding stopped early (") + mpg123_plain_strerror(decodeError_) + ")";
    if (cutShort_) return "the file was cut short while playing";
    return std::string();
}

std::string Mp3Stream::libraryVersion() {
    // libmpg123 offers no run-time version query before 1.32; its API level is what the build relies on.
    return "libmpg123 (API " + std::to_string(MPG123_API_VERSION) + ")";
}
