/*
 * Owns a temporary file or folder until it becomes the final one; a non-empty temporary_ marks
 * that ownership. After createTemporary(), commit() renames it to path_, keep() hands over its
 * name undeleted, and otherwise discard() or the destructor removes it.
 */
#include "io/staged_path.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include "os/file_io.h"

StagedPath::StagedPath(std::string path, std::string temporary, Kind kind)
    : path_(std::move(path)), temporary_(std::move(temporary)), kind_(kind) {}

StagedPath::~StagedPath() { discard(); }

StagedPath::StagedPath(StagedPath&& other) noexcept
    : path_(std::move(other.path_)), temporary_(std::move(other.temporary_)), kind_(other.kind_) {
    // A moved-from string may still hold its text; clearing it keeps two objects from deleting the
    // same file.
    other.temporary_.clear();
}

StagedPath& StagedPath::operator=(StagedPath&& other) noexcept {
    if (this != &other) {
        discard();
        path_ = std::move(other.path_);
        temporary_ = std::move(other.temporary_);
        kind_ = other.kind_;
        other.temporary_.clear();
    }
    return *this;
}

namespace {
// How many names a new temporary steps over before it gives up.
constexpr int kTemporaryNames = 100;
}  // namespace

std::string StagedPath::temporaryFor(const std::string& path, int n) {
    return n > 0 ? path + "." + std::to_string(n) + ".tmp" : path + ".tmp";
}

// The caller must close the returned descriptor. On failure temporary_ stays empty, so a later
// commit() fails with ENOENT.
int StagedPath::createTemporary(const std::string& path) {
    discard();
    path_ = path;
    kind_ = Kind::File;
    for (int n = 0; n < kTemporaryNames; ++n) {
        const std::string name = temporaryFor(path, n);
        const int fd = createNewFile(name);
        if (fd >= 0) {
            temporary_ = name;
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    errno = EEXIST;
    return -1;
}

bool StagedPath::commit() {
    if (temporary_.empty()) {
        errno = ENOENT;
        return false;
    }
    if (replaceFile(temporary_, path_)) {
        temporary_.clear();
        return true;
    }
    // Saved because the removal in discard() can overwrite errno, and the caller needs the reason
    // the rename failed.
    const int renameErrno = errno;
    discard();
    errno = renameErrno;
    return false;
}

std::string StagedPath::keep() {
    std::string kept;
    kept.swap(temporary_);
    return kept;
}

void StagedPath::discard() {
    if (temporary_.empty()) return;
    if (kind_ == Kind::Folder) {
        // The error_code overload reports a failed removal without throwing, which matters in the
        // destructor and the noexcept move.
        std::error_code ignored;
        std::filesystem::remove_all(temporary_, ignored);
    } else {
        std::remove(temporary_.c_str());
    }
    temporary_.clear();
}
