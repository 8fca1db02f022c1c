#include "audio/mp3_stream.h"

#include <mpg123.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace {

// libmpg123 says only "file access error"; the system's own words are clearer for a missing file.
bool checkReadable(const std::string& path, std::string* reason) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *reason = std::strerror(errno);
        return false;
    }
    struct stat info {};
    const bool statOk = ::fstat(fd, &info) == 0;
    ::close(fd);
    if (statOk && S_ISDIR(info.st_mode)) {
        *reason = "it is a folder";
        return false;
    }
    if (statOk && info.st_size == 0) {
        *reason = "the file is empty";
        return false;
    }
    return true;
}

void initLibraryOnce() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

}  // namespace

std::unique_ptr<Mp3Stream> Mp3Stream::open(const std::string& path, std::string* reason, std::string* warning) {
    if (!checkReadable(path, reason)) return nullptr;
    initLibraryOnce();
    std::unique_ptr<Mp3Stream> stream(new Mp3Stream());
    int err = MPG123_OK;
    mpg123_handle* mh = mpg123_new(nullptr, &err);
    if (mh == nullptr) {
        *reason = std::string("cannot start the mp3 decoder: ") + mpg123_plain_strerror(err);
        return nullptr;
    }
    stream->handle_ = mh;
    // Quiet: this layer prints one line of its own per bad file. The resync limit stays at its
    // default; unlimited resync would "decode" any file as noise.
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
    mpg123_param(mh, MPG123_FORCE_RATE, kRate, 0.0);
    mpg123_format_none(mh);
    mpg123_format(mh, kRate, MPG123_STEREO, MPG123_ENC_FLOAT_32);

    if (mpg123_open(mh, path.c_str()) != MPG123_OK) {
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
    const off_t announced = mpg123_length(mh);
    if (mpg123_scan(mh) != MPG123_OK) {
        *reason = std::string("cannot scan it: ") + mpg123_strerror(mh);
        return nullptr;
    }
    const off_t scanned = mpg123_length(mh);
    if (scanned <= 0) {
        *reason = "no decodable audio in it";
        return nullptr;
    }
    stream->lengthFrames_ = scanned;
    stream->lengthMs_ = static_cast<unsigned>(static_cast<std::int64_t>(scanned) * 1000 / kRate);
    if (encoderDelay >= 0 && announced > scanned) {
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
}

std::size_t Mp3Stream::read(float* out, std::size_t frames) {
    std::size_t filled = 0;
    const std::size_t frameBytes = sizeof(float) * kChannels;
    while (filled < frames && !ended_) {
        size_t got = 0;
        const int rc = mpg123_read(handle_, out + filled * kChannels, (frames - filled) * frameBytes, &got);
        filled += got / frameBytes;
        if (rc == MPG123_DONE) {
            ended_ = true;
        } else if (rc == MPG123_NEW_FORMAT) {
            // The format is pinned, so a "new" one is the same; go on reading.
        } else if (rc != MPG123_OK) {
            decodeError_ = mpg123_errcode(handle_);
            if (decodeError_ == MPG123_OK) decodeError_ = rc;
            ended_ = true;
        } else if (got == 0) {
            ended_ = true;  // no progress: treat as the end rather than spin
        }
    }
    return filled;
}

bool Mp3Stream::rewind() {
    ended_ = false;
    decodeError_ = 0;
    if (mpg123_seek(handle_, 0, SEEK_SET) < 0) {
        ended_ = true;
        decodeError_ = mpg123_errcode(handle_);
        if (decodeError_ == MPG123_OK) decodeError_ = MPG123_ERR;
        return false;
    }
    return true;
}

std::string Mp3Stream::decodeError() const {
    return decodeError_ == 0 ? std::string() : std::string(mpg123_plain_strerror(decodeError_));
}

std::string Mp3Stream::libraryVersion() {
    // libmpg123 offers no run-time version query before 1.32; its API level is what the build relies on.
    return "libmpg123 (API " + std::to_string(MPG123_API_VERSION) + ")";
}
