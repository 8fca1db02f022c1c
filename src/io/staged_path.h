#pragma once
// A file or folder written under a temporary name beside its final one and renamed to that name
// only once it is complete, so that the final name never holds half of it. A temporary that is
// neither committed nor kept is removed when the object goes.
#include <string>

class StagedPath {
public:
    enum class Kind { File, Folder };

    StagedPath() = default;
    // Creates nothing: the caller makes the temporary (fopen, mkdtemp, a child program writing it).
    StagedPath(std::string path, std::string temporary, Kind kind = Kind::File);
    ~StagedPath();  // discard()
    StagedPath(StagedPath&& other) noexcept;
    StagedPath& operator=(StagedPath&& other) noexcept;  // discards what this one held
    StagedPath(const StagedPath&) = delete;
    StagedPath& operator=(const StagedPath&) = delete;

    // "NAME.tmp", the temporary a file is written under beside NAME; n > 0: "NAME.n.tmp".
    static std::string temporaryFor(const std::string& path, int n = 0);

    // Stages a file: creates its temporary beside `path` exclusively, never through a link, under
    // the first free name of NAME.tmp, NAME.1.tmp, ... Whatever already stands at those names (a
    // leftover of a crashed render, a link planted there) is left as it is. Returns the descriptor
    // (not inherited), or -1 with errno set; this object then stages nothing.
    int createTemporary(const std::string& path);

    const std::string& path() const { return path_; }
    // Empty once committed, kept or discarded.
    const std::string& temporary() const { return temporary_; }

    // Renames the temporary to the path, replacing what is there. False when that fails, with errno
    // set; the temporary is removed then.
    bool commit();
    // Leaves the temporary under its own name (an interrupted render keeps its part) and returns it.
    std::string keep();
    // Removes the temporary: a file, or a folder with everything in it.
    void discard();

private:
    std::string path_;
    std::string temporary_;
    Kind kind_ = Kind::File;
};
