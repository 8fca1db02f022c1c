/*
 * Starts a program through posix_spawnp and collects it later with a time limit. The
 * ChildDescriptors become file actions that the child carries out in list order, so an earlier one
 * must not overwrite a source that a later one needs. spawnChild also gives the child its signal
 * settings, process group and environment, and returns an error number rather than setting errno.
 */
#include "os/posix/spawn.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <thread>

extern char** environ;

namespace {

// Drops the inherited entries that a change names, then appends the changes: HOME=/root and LANG=C
// with the change LANG=de give HOME=/root, LANG=de.
std::vector<std::string> mergedEnvironment(const std::vector<std::string>& changes) {
    std::vector<std::string> result;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const std::string& c : changes)
            if (c.substr(0, c.find('=')) == name) replaced = true;
        if (!replaced) result.push_back(entry);
    }
    result.insert(result.end(), changes.begin(), changes.end());
    return result;
}

// The pointers execve wants, into strings that outlive the call.
std::vector<char*> pointersTo(const std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (const std::string& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ChildDescriptor ChildDescriptor::duplicate(int target, int source) {
    ChildDescriptor d;
    d.target = target;
    d.source = source;
    return d;
}

ChildDescriptor ChildDescriptor::open(int target, const std::string& path, int flags) {
    ChildDescriptor d;
    d.target = target;
    d.path = path;
    d.flags = flags;
    return d;
}

int spawnChild(const std::vector<std::string>& argv, const std::vector<ChildDescriptor>& descriptors, pid_t* pid,
               const std::vector<std::string>& environment) {
    *pid = -1;
    if (argv.empty()) return EINVAL;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (const ChildDescriptor& d : descriptors) {
        // The copy dup2 makes is not close-on-exec, so the target stays open in the new program
        // even when its source closes there.
        if (d.source >= 0)
            posix_spawn_file_actions_adddup2(&actions, d.source, d.target);
        else
            posix_spawn_file_actions_addopen(&actions, d.target, d.path.c_str(), d.flags, 0666);
    }

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults, none;
    // Ignored signals stay ignored across exec, and ChildProcess ignores SIGPIPE in this process,
    // so the child gets the default action back. The empty mask likewise undoes any blocking in
    // the calling thread.
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    // Group 0 means a new group numbered as the child, which is what lets ChildProcess signal
    // everything in it through -pid.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

    std::vector<char*> args = pointersTo(argv);
    std::vector<std::string> merged;
    std::vector<char*> envp;
    if (!environment.empty()) {
        // envp points into the strings of merged, so merged has to live until the spawn call
        // returns.
        merged = mergedEnvironment(environment);
        envp = pointersTo(merged);
    }
    const int spawned =
        posix_spawnp(pid, args[0], &actions, &attributes, args.data(), environment.empty() ? environ : envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) *pid = -1;
    return spawned;
}

bool waitChild(pid_t pid, int timeoutMs, int* status) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const pid_t r = waitpid(pid, status, WNOHANG);
        if (r == pid) return true;
        // There is no such child to wait for, for example because it was collected elsewhere. It
        // counts as ended, with a status that reads as exit status 0.
        if (r < 0 && errno != EINTR) {
            *status = 0;
            return true;
        }
        // Checked after waitpid, so a timeout of 0 still looks once. On false the child is
        // uncollected and its pid remains its own.
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
