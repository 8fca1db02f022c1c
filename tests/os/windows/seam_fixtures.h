#pragma once
// What the Windows seam tests share: a scratch folder whose name is not ASCII (a path that went
// through the ANSI code page anywhere would not be found again), the helper child program, and
// whether the tests run under wine, which lacks a few of the system's features.
#include <string>

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();  // removes the folder and what the test left in it
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "\\" + name; }

private:
    std::string path_;
};

// The path in UTF-16, for calling the system directly.
std::wstring wide(const std::string& utf8);
// The file's bytes read through the seam, or "<why not>".
std::string readWholeFile(const std::string& path);
// Everything written so far to a descriptor (a child's log), read without moving its position.
std::string textOf(int fd);

// seam-helper.exe, built beside the tests.
std::string helperProgram();

// wine names itself through an export of its ntdll that Windows does not have.
bool runningUnderWine();
