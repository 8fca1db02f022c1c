#pragma once
// A fresh directory under /tmp for files a test or benchmark writes, removed with its contents
// afterwards. The constructor throws std::runtime_error when /tmp refuses one (GoogleTest reports it
// as the test's failure).
#include <string>

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};
