#include "offline/offline_output.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "os/file_status.h"

std::string OfflineOutput::frameFileName(std::int64_t index) { return PngSequence::fileName(index); }

bool OfflineOutput::open(OfflineOutputKind kind, const std::string& path, const VideoFormat& format,
                         std::string* error, const OfflineOutputNaming& naming) {
    naming_ = naming;
    kind_ = kind;
    path_ = path;
    format_ = format;
    frames_ = 0;
    soundAtFrame_.clear();
    switch (kind) {
        case OfflineOutputKind::None: return true;
        case OfflineOutputKind::Video: {
            VideoFormat video = format;
            video.withSound = !naming.videoOnly;
            video.extraArguments = naming.videoArguments;
            return video_.start(path, video, error);
        }
        case OfflineOutputKind::Frames: {
            std::error_code failed;
            std::filesystem::create_directories(path, failed);
            if (fileStatus(path).kind != FileKind::Folder) {
                *error = "cannot write frames to " + path + ": " +
                         (failed ? failed.message() : std::string("it is not a folder"));
                return false;
            }
            // Two renders into one folder would delete each other's frames and write one sound file.
            const std::string claimFile = path + "/" + naming.claimFileName;
            if (!claim_.acquire(claimFile)) {
                *error = "cannot write frames to " + path + ": " +
                         (errno == EWOULDBLOCK
                              ? std::string("another render is writing into this folder")
                              : "cannot claim it: " + claimFile + ": " + std::strerror(errno));
                return false;
            }
            // Frames of an earlier, longer render would silently extend this one's sequence.
            const std::string first = path + "/" + frameFileName(naming.firstFrameIndex);
            const auto exists = [](const std::string& name) {
                const FileStatus status = fileStatus(name);
                return status.kind != FileKind::Missing && status.kind != FileKind::DanglingLink;
            };
            if (exists(first) || exists(path + "/" + naming.soundFileName)) {
                *error = "cannot write frames to " + path + ": it holds an earlier render (" +
                         frameFileName(naming.firstFrameIndex) + " or " + naming.soundFileName +
                         "); remove it or choose another folder";
                claim_.release();
                return false;
            }
            // Opening the sound file also proves that the folder can be written.
            if (!wav_.open(path + "/" + naming.soundFileName, format.sampleRate, format.channels, error)) {
                claim_.release();
                return false;
            }
            pngs_.start(path, format.width, format.height, naming.firstFrameIndex);
            return true;
        }
    }
    return false;
}

bool OfflineOutput::writeSound(const float* samples, std::int64_t frames, std::string* error) {
    if (kind_ == OfflineOutputKind::Video) return video_.writeSound(samples, frames, error);
    if (kind_ == OfflineOutputKind::Frames) return wav_.write(samples, frames, error);
    return true;
}

bool OfflineOutput::writeFrame(const unsigned char* rgba, std::string* error) {
    return writeFrame(rgba, wav_.framesWritten(), error);
}

bool OfflineOutput::writeFrame(const unsigned char* rgba, std::int64_t soundAtFrame, std::string* error) {
    bool ok = true;
    if (kind_ == OfflineOutputKind::Video)
        ok = video_.writeFrame(rgba, error);
    else if (kind_ == OfflineOutputKind::Frames) {
        soundAtFrame_.push_back(soundAtFrame);
        ok = pngs_.write(rgba, error);
    }
    if (ok) ++frames_;
    return ok;
}

bool OfflineOutput::finish(std::string* error) {
    if (kind_ == OfflineOutputKind::Video) return video_.finish(error);
    if (kind_ != OfflineOutputKind::Frames) return true;
    // A failure leaves the claim to abandon(), which cleans up under it.
    if (!pngs_.finish(error) || !wav_.close(error)) return false;
    claim_.release();
    return true;
}

bool OfflineOutput::finishInterrupted(std::string* where, std::string* error) {
    if (kind_ == OfflineOutputKind::Video) return video_.finishPartial(where, error);
    *where = path_;
    if (kind_ != OfflineOutputKind::Frames) return true;
    const bool ok = pngs_.finish(error) && wav_.close(error);
    claim_.release();
    return ok;
}

void OfflineOutput::abandon(std::string* kept) {
    kept->clear();
    std::string ignored;
    pngs_.finish(&ignored);
    video_.abandon();
    if (kind_ != OfflineOutputKind::Frames) {
        wav_.discard();
        return;
    }
    // The most frames, all written, whose sound (up to the next frame's start) is in the file too.
    std::int64_t whole = std::min<std::int64_t>(pngs_.framesWritten(), std::int64_t(soundAtFrame_.size()) - 1);
    while (whole > 0 && soundAtFrame_[size_t(whole)] > wav_.framesWritten()) --whole;
    std::int64_t soundKept = 0;
    if (whole <= 0 || !wav_.keepFirst(soundAtFrame_[size_t(whole)], &soundKept, &ignored)) {
        whole = 0;
        wav_.discard();
    }
    // Frames past the last whole one would have no sound: they go. Only those this render wrote:
    // from the first that failed on, whatever stands at their names is not this render's.
    for (std::int64_t i = whole; i < pngs_.framesWritten(); ++i) std::remove((path_ + "/" + frameFileName(naming_.firstFrameIndex + i)).c_str());
    claim_.release();
    // A part's frames are whole only with its record, which a failed part never writes: what it
    // leaves is its render's to clear, never a result to keep.
    if (whole > 0 && !naming_.part)
        *kept = "the first " + std::to_string(whole) + " frames and their sound are kept in " + path_ +
                " (remove them, or render again into another folder)";
}
