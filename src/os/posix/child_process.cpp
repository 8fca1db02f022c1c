#include "os/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "os/error_tail.h"
#include "os/posix/spawn.h"

namespace {

// The child's extra inputs become its descriptors 3, 4, ...
constexpr int kFirstExtraDescriptor = 3;

// Descriptors above the three standard ones and the extra inputs, so that the child's dup2 onto
// them can never clobber a descriptor it still has to duplicate.
int moveHigh(int fd) {
    if (fd < 0) return fd;
    const int high = fcntl(fd, F_DUPFD_CLOEXEC, 10);
    close(fd);
    return high;
}

void closeFd(int* fd) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
}

// How often the reader of the child's standard error looks whether it is to stop.
constexpr int kReaderPollMs = 50;

}  // namespace

struct ChildProcess::State {
    struct Input {
        int fd = -1;       // ours, written without blocking
        int childFd = -1;  // the child's end, closed once it holds it
    };
    std::vector<Input> inputs;
    // The child leads a process group of its own (spawnChild), numbered as the child: whatever it
    // starts is in that group, and signals to the group reach all of it. The number is used only
    // while the child is not yet collected, so that it cannot stand for an unrelated group.
    pid_t pid = -1;
    int errorFd = -1;  // ours: the child's standard error
    ErrorTail errorTail;
    std::thread reader;
    std::atomic<bool> stopReading{false};

    void closeChildEnds() {
        for (Input& input : inputs) closeFd(&input.childFd);
    }

    // Reads the child's standard error until its end, or until asked to stop and nothing more
    // comes (a grandchild may hold the pipe open for ever).
    void readErrors() {
        // A signal for the program (Ctrl-C) must wake the thread that acts on it, never this one.
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, nullptr);
        char buffer[4096];
        for (;;) {
            pollfd watched = {errorFd, POLLIN, 0};
            const int n = poll(&watched, 1, kReaderPollMs);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return;
            if (n == 0) {
                if (stopReading) return;
                continue;
            }
            const ssize_t got = read(errorFd, buffer, sizeof buffer);
            if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (got <= 0) return;
            errorTail.append(buffer, size_t(got));
        }
    }

    void stopReader() {
        stopReading = true;
        if (reader.joinable()) reader.join();
        closeFd(&errorFd);
    }

    // Signals the child's group; the child alone when it has left that group.
    void signalAll(int number) const {
        if (::kill(-pid, number) != 0) ::kill(pid, number);
    }

    // While the child is still uncollected (its number still names its group): ends it and what
    // it left in its group, collects it, and reads what its standard error still held.
    void collect(int* status) {
        signalAll(SIGKILL);
        waitChild(pid, 5000, status);
        pid = -1;
        stopReader();
    }

    // Waits up to timeoutMs for the child to end, without collecting it.
    bool waitForEnd(int timeoutMs) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            siginfo_t info{};
            const int r = waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT);
            if (r == 0 && info.si_pid == pid) return true;
            if (r < 0 && errno != EINTR) return true;  // not ours to wait for: nothing to wait for
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
};

ChildProcess::ChildProcess() : state_(new State) {}

ChildProcess::~ChildProcess() {
    kill();
    state_->stopReader();
    for (State::Input& input : state_->inputs) closeFd(&input.fd);
    state_->closeChildEnds();
}

bool ChildProcess::makeInputs(int count) {
    // A write to a child that has gone must come back as EPIPE, not end this process.
    signal(SIGPIPE, SIG_IGN);
    state_->inputs.assign(size_t(count), State::Input{});
    for (State::Input& input : state_->inputs) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return false;
        input.childFd = moveHigh(fds[0]);
        input.fd = moveHigh(fds[1]);
        if (input.childFd < 0 || input.fd < 0) return false;
        fcntl(input.fd, F_SETFL, fcntl(input.fd, F_GETFL) | O_NONBLOCK);
    }
    // A bigger pipe for the standard input (the pictures) means fewer wake-ups per frame; failing to
    // get one is harmless.
    if (!state_->inputs.empty()) fcntl(state_->inputs[0].fd, F_SETPIPE_SZ, 1 << 20);
    return true;
}

ChildInputName ChildProcess::inputName(int index) const {
    ChildInputName name;
    name.descriptor = index == 0 ? 0 : kFirstExtraDescriptor + index - 1;
    return name;
}

int ChildProcess::start(const std::vector<std::string>& argv) {
    const int devNull = moveHigh(open("/dev/null", O_RDWR | O_CLOEXEC));
    if (devNull < 0) return errno;
    int errorPipe[2];
    if (pipe2(errorPipe, O_CLOEXEC) != 0) {
        const int error = errno;
        close(devNull);
        return error;
    }
    const int childError = moveHigh(errorPipe[1]);
    state_->errorFd = moveHigh(errorPipe[0]);
    std::vector<ChildDescriptor> descriptors = {ChildDescriptor::duplicate(1, devNull),
                                                ChildDescriptor::duplicate(2, childError)};
    descriptors.push_back(state_->inputs.empty() ? ChildDescriptor::duplicate(0, devNull)
                                                 : ChildDescriptor::duplicate(0, state_->inputs[0].childFd));
    for (size_t i = 1; i < state_->inputs.size(); ++i)
        descriptors.push_back(ChildDescriptor::duplicate(inputName(int(i)).descriptor, state_->inputs[i].childFd));
    const int spawned = childError < 0 || state_->errorFd < 0 ? EMFILE : spawnChild(argv, descriptors, &state_->pid);
    // Only the child may hold its ends: the pipes report its going once it has.
    close(devNull);
    if (childError >= 0) close(childError);
    state_->closeChildEnds();
    if (spawned != 0) {
        closeFd(&state_->errorFd);
        return spawned;
    }
    state_->stopReading = false;
    state_->reader = std::thread(&State::readErrors, state_.get());
    return 0;
}

bool ChildProcess::running() const { return state_->pid > 0; }

std::string ChildProcess::errorTail() const { return state_->errorTail.text(); }

std::int64_t ChildProcess::writeSome(int index, const void* bytes, std::size_t count) {
    const int fd = state_->inputs[size_t(index)].fd;
    for (;;) {
        const ssize_t w = write(fd, bytes, count);
        if (w >= 0) return std::int64_t(w);
        if (errno == EINTR) continue;
        if (errno == EAGAIN) return 0;
        return -1;
    }
}

int ChildProcess::waitForInputs(const std::vector<bool>& wanted, std::vector<bool>* ready, int timeoutMs) {
    std::vector<pollfd> fds;
    std::vector<size_t> which;
    for (size_t i = 0; i < state_->inputs.size(); ++i) {
        if (!wanted[i] || state_->inputs[i].fd < 0) continue;
        fds.push_back({state_->inputs[i].fd, POLLOUT, 0});
        which.push_back(i);
    }
    ready->assign(state_->inputs.size(), false);
    for (;;) {
        const int n = poll(fds.data(), nfds_t(fds.size()), timeoutMs);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n;
        // An input whose reader has gone is "ready" too: the next write says so.
        for (size_t k = 0; k < fds.size(); ++k)
            if (fds[k].revents != 0) (*ready)[which[k]] = true;
        return n;
    }
}

void ChildProcess::closeInput(int index) { closeFd(&state_->inputs[size_t(index)].fd); }

bool ChildProcess::wait(int timeoutMs, int* exitCode, std::string* how) {
    *exitCode = 0;
    how->clear();
    if (state_->pid <= 0) return true;
    if (!state_->waitForEnd(timeoutMs)) return false;
    int status = 0;
    state_->collect(&status);
    if (WIFSIGNALED(status)) {
        *exitCode = -1;
        *how = strsignal(WTERMSIG(status));
    } else {
        *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
        *how = "exit status " + std::to_string(*exitCode);
    }
    return true;
}

void ChildProcess::terminate() {
    if (state_->pid > 0) state_->signalAll(SIGTERM);
}

void ChildProcess::kill() {
    if (state_->pid <= 0) return;
    int status = 0;
    state_->collect(&status);
}
