#include "os/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

}  // namespace

struct ChildProcess::State {
    struct Input {
        int fd = -1;       // ours, written without blocking
        int childFd = -1;  // the child's end, closed once it holds it
    };
    std::vector<Input> inputs;
    pid_t pid = -1;

    void closeChildEnds() {
        for (Input& input : inputs) closeFd(&input.childFd);
    }
};

ChildProcess::ChildProcess() : state_(new State) {}

ChildProcess::~ChildProcess() {
    kill();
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

int ChildProcess::start(const std::vector<std::string>& argv, int errorFd) {
    const int devNull = moveHigh(open("/dev/null", O_RDWR | O_CLOEXEC));
    if (devNull < 0) return errno;
    std::vector<ChildDescriptor> descriptors = {ChildDescriptor::duplicate(1, devNull),
                                                ChildDescriptor::duplicate(2, errorFd)};
    descriptors.push_back(state_->inputs.empty() ? ChildDescriptor::duplicate(0, devNull)
                                                 : ChildDescriptor::duplicate(0, state_->inputs[0].childFd));
    for (size_t i = 1; i < state_->inputs.size(); ++i)
        descriptors.push_back(ChildDescriptor::duplicate(inputName(int(i)).descriptor, state_->inputs[i].childFd));
    const int spawned = spawnChild(argv, descriptors, &state_->pid);
    // Only the child may hold its ends: the pipes report its going once it has.
    close(devNull);
    state_->closeChildEnds();
    return spawned;
}

bool ChildProcess::running() const { return state_->pid > 0; }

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
    int status = 0;
    if (!waitChild(state_->pid, timeoutMs, &status)) return false;
    state_->pid = -1;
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
    if (state_->pid > 0) ::kill(state_->pid, SIGTERM);
}

void ChildProcess::kill() {
    if (state_->pid <= 0) return;
    ::kill(state_->pid, SIGKILL);
    int status = 0;
    waitChild(state_->pid, 5000, &status);
    state_->pid = -1;
}
