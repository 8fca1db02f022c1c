/*
 * Starts real child processes with spawnChild() and collects them with waitChild(), checking what
 * comes back at each stage: an error number when nothing could be started, otherwise a pid and
 * later a wait status. Other tests cover a wait that runs out, a second wait for the same child,
 * and the descriptors and environment handed over. Each child that starts is waited for before its
 * test ends normally.
 */
#include "os/posix/spawn.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/running_program.h"
#include "support/scratch_dir.h"

namespace {

// SIGINT ignored and blocked in this process for as long as it lives, as a caller may have it.
struct InterruptsShutOut {
    InterruptsShutOut() {
        // Both an ignored signal and the blocked mask pass through fork and exec, so a child has
        // them too unless the spawning code resets them.
        previous = signal(SIGINT, SIG_IGN);
        sigset_t interrupt;
        sigemptyset(&interrupt);
        sigaddset(&interrupt, SIGINT);
        sigprocmask(SIG_BLOCK, &interrupt, &mask);
    }
    ~InterruptsShutOut() {
        // The mask goes back first, while SIGINT is still ignored: one that arrived meanwhile is
        // then dropped instead of acting on this process.
        sigprocmask(SIG_SETMASK, &mask, nullptr);
        signal(SIGINT, previous);
    }
    sighandler_t previous;
    sigset_t mask;
};

}  // namespace

TEST(ChildProcess, StartFailuresAndEndingsReachTheCaller) {
    const struct {
        const char* what;
        std::vector<std::string> argv;
        int spawnError;  // spawnChild's result
        int exitStatus;  // -1: ended by a signal
        int signal;
    } cases[] = {
        {"no such program", {"halcyone-no-such-program"}, ENOENT, 0, 0},
        {"no argument vector", {}, EINVAL, 0, 0},
        {"an exit status", {"sh", "-c", "exit 3"}, 0, 3, 0},
        {"a signal", {"sh", "-c", "kill -TERM $$"}, 0, -1, SIGTERM},
        // The child's SIGINT is its own: neither ignored nor blocked as here.
        {"SIGINT at its default action", {"sh", "-c", "kill -INT $$; exit 7"}, 0, -1, SIGINT},
    };
    // If either setting reached the shell of the last case, its own SIGINT would not end it and it
    // would exit with 7.
    InterruptsShutOut shutOut;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A value that is neither a real result nor -1, so the check below proves that a failed
        // start sets the pid.
        pid_t pid = 12345;
        ASSERT_EQ(spawnChild(c.argv, {}, &pid), c.spawnError);
        if (c.spawnError != 0) {
            EXPECT_EQ(pid, -1);
            continue;
        }
        int status = 0;
        ASSERT_TRUE(waitChild(pid, 10000, &status));
        if (c.exitStatus >= 0) {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), c.exitStatus);
        } else {
            ASSERT_TRUE(WIFSIGNALED(status));
            EXPECT_EQ(WTERMSIG(status), c.signal);
        }
    }
}

TEST(ChildProcess, AWaitEndsAtItsTimeoutWhileTheChildRuns) {
    pid_t pid = -1;
    ASSERT_EQ(spawnChild({"sleep", "30"}, {}, &pid), 0);
    EXPECT_EQ(getpgid(pid), pid) << "the child leads a process group of its own";
    int status = 0;
    EXPECT_FALSE(waitChild(pid, 50, &status));
    kill(pid, SIGKILL);
    ASSERT_TRUE(waitChild(pid, 10000, &status));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // Collected already: nothing left to wait for.
    status = -1;
    // The second wait reports success at once and writes 0 over the -1, so a status of 0 here does
    // not tell how the child ended.
    EXPECT_TRUE(waitChild(pid, 10000, &status));
    EXPECT_EQ(status, 0);
}

TEST(ChildProcess, DescriptorsAndEnvironmentAreSetUpAsAsked) {
    ScratchDir dir;
    const std::string out = dir.file("out");
    int fds[2];
    // Close-on-exec keeps both original ends out of the child, which gets only the copy at
    // descriptor 3.
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    setenv("HALCYONE_CHILD_TEST", "original", 1);
    pid_t pid = -1;
    const int spawned =
        spawnChild({"sh", "-c", "printf %s \"$HALCYONE_CHILD_TEST\"; printf %s \"$HALCYONE_CHILD_ADDED\" >&3"},
                   {ChildDescriptor::open(1, out, O_WRONLY | O_CREAT | O_TRUNC), ChildDescriptor::duplicate(3, fds[1])},
                   &pid, {"HALCYONE_CHILD_TEST=replaced", "HALCYONE_CHILD_ADDED=added"});
    // This end must be closed before the loop below: while a writer is left, read() never reports
    // the end of the pipe.
    close(fds[1]);
    unsetenv("HALCYONE_CHILD_TEST");
    ASSERT_EQ(spawned, 0);
    std::string piped;
    char buffer[64];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) piped.append(buffer, size_t(n));
    close(fds[0]);
    int status = 0;
    ASSERT_TRUE(waitChild(pid, 10000, &status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(readWholeFile(out), "replaced");
    EXPECT_EQ(piped, "added");
}
