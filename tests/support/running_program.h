#pragma once
// Runs a program (looked up on PATH) from an argument vector for a test, in the background: it can
// be signalled and its stderr watched while it runs. Its output goes to files (so it can never block
// on a full pipe), every wait has a timeout, and a program that outlives its test is killed with its
// whole process group.
#include <sys/types.h>

#include <string>
#include <vector>

class RunningProgram {
public:
    RunningProgram() = default;
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // environment: "NAME=value" entries that replace or add to this process's environment.
    bool start(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {});
    // Sends a signal to the program only (not its children, which have groups of their own).
    void signal(int number);
    // Waits up to timeoutMs; false when it is still running.
    bool wait(int timeoutMs);
    // Waits up to timeoutMs for text to appear in the program's stderr.
    bool waitForStderr(const std::string& text, int timeoutMs);

    // After wait(): the exit status, or 128 + the signal that ended it.
    int status() const { return status_; }
    bool exited() const { return exited_; }
    std::string out() const;
    std::string err() const;

private:
    pid_t pid_ = -1;
    bool exited_ = false;
    int status_ = -1;
    std::string outPath_;
    std::string errPath_;
};

// Starts, waits up to timeoutMs (killing it after that) and returns the program's exit status.
struct ProgramResult {
    int status = -1;
    bool timedOut = false;
    std::string out;
    std::string err;
};
ProgramResult runProgram(const std::vector<std::string>& argv, int timeoutMs,
                         const std::vector<std::string>& environment = {});

std::string readWholeFile(const std::string& path);
bool fileExists(const std::string& path);
