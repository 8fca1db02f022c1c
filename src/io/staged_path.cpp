#include "io/staged_path.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "os/file_io.h"

StagedPath::StagedPath(std::string path, std::string temporary, Kind kind)
    : path_(std::move(path)), temporary_(std::move(temporary)), kind_(kind) {}

StagedPath::~StagedPath() { discard(); }

StagedPath::StagedPath(StagedPath&& other) noexcept
    : path_(std::move(other.path_)), temporary_(std::move(other.temporary_)), kind_(other.kind_) {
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

std::string StagedPath::temporaryFor(const std::string& path) { return path + ".tmp"; }

bool StagedPath::commit() {
    if (temporary_.empty()) {
        errno = ENOENT;
        return false;
    }
    if (replaceFile(temporary_, path_)) {
        temporary_.clear();
        return true;
    }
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
        std::error_code ignored;
        std::filesystem::remove_all(temporary_, ignored);
    } else {
        std::remove(temporary_.c_str());
    }
    temporary_.clear();
}
