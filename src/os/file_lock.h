#pragma once
// A lock that one process at a time holds, on a file of its own (a render's claim on the folder it
// writes into). The system lets go of it when the process ends, however it ends: a lock left by a
// process that crashed or was killed is never in the way, and its file is simply taken over.
#include <string>

class FileLock {
public:
    FileLock() = default;
    ~FileLock();  // release()
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Creates the file when it is missing (never through a link: a link there is refused) and
    // takes the lock without waiting. False with errno set: EWOULDBLOCK when another process holds
    // it.
    bool acquire(const std::string& path);
    // Lets go of the lock and removes its file.
    void release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    std::string path_;
};
