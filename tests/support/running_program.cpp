/*
 * Runs a child process with its output sent to temporary files, so that a test can watch, signal
 * or await it. start creates the files and spawns, wait reaps the child and records its status,
 * and out and err reread the files at each call. The destructor kills a child not yet reaped and
 * then deletes the files, so output must be fetched while the object lives. runProgram wraps that
 * sequence in one call.
 */
#include "support/running_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "os/posix/spawn.h"

namespace {

std::string makeTempName(const char* pattern) {
    const char* tmp = std::getenv("TMPDIR");
    std::string name = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/" + pattern;
    // mkstemp creates the file and replaces the X's in name itself. The file already exists when
    // the child opens it, so start passes no O_CREAT.
    const int fd = mkstemp(&name[0]);
    if (fd >= 0) close(fd);
    return name;
}

}  // namespace

RunningProgram::~RunningProgram() {
    if (pid_ > 0 && !exited_) {
        kill(-pid_, SIGKILL);
        kill(pid_, SIGKILL);
        // Reaps the killed child so that it does not linger as a zombie.
        wait(5000);
    }
    if (!outPath_.empty()) std::remove(outPath_.c_str());
    if (!errPath_.empty()) std::remove(errPath_.c_str());
}

bool RunningProgram::start(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
    outPath_ = makeTempName("halcyone-test-out-XXXXXX");
    errPath_ = makeTempName("halcyone-test-err-XXXXXX");
    const int spawned = spawnChild(
        argv,
        {ChildDescriptor::open(0, "/dev/null", O_RDONLY), ChildDescriptor::open(1, outPath_, O_WRONLY | O_TRUNC),
         ChildDescriptor::open(2, errPath_, O_WRONLY | O_TRUNC)},
        &pid_, environment);
    return spawned == 0;
}

void RunningProgram::signal(int number) {
    // Once the child is reaped its pid may belong to another process, hence the exited_ check.
    if (pid_ > 0 && !exited_) kill(pid_, number);
}

bool RunningProgram::wait(int timeoutMs) {
    if (pid_ <= 0) return false;
    // A child can be reaped only once; later calls return the recorded result.
    if (exited_) return true;
    int s = 0;
    if (!waitChild(pid_, timeoutMs, &s)) return false;
    exited_ = true;
    // Follows the shell convention: death by SIGKILL (9) gives 137.
    status_ = WIFEXITED(s) ? WEXITSTATUS(s) : 128 + WTERMSIG(s);
    // Anything the program left running in its group goes with it.
    kill(-pid_, SIGKILL);
    return true;
}

bool RunningProgram::waitForStderr(const std::string& text, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Looking before checking the clock gives at least one look, even with a zero timeout.
        if (err().find(text) != std::string::npos) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string RunningProgram::out() const { return readWholeFile(outPath_); }
std::string RunningProgram::err() const { return readWholeFile(errPath_); }

ProgramResult runProgram(const std::vector<std::string>& argv, int timeoutMs,
                         const std::vector<std::string>& environment) {
    ProgramResult result;
    RunningProgram child;
    if (!child.start(argv, environment)) {
        result.err = "cannot start " + argv[0];
        return result;
    }
    if (!child.wait(timeoutMs)) {
        // Status stays -1 here. The child is still running and is killed by its destructor on
        // return, after the output so far has been read.
        result.timedOut = true;
    } else {
        result.status = child.status();
    }
    result.out = child.out();
    result.err = child.err();
    return result;
}

std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // A missing file and an empty one both give an empty string.
    text << in.rdbuf();
    return text.str();
}

bool fileExists(const std::string& path) {
    struct stat st;
    // True for directories as well, since stat succeeds on them.
    return ::stat(path.c_str(), &st) == 0;
}
