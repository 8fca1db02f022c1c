#pragma once
// Starting child programs the POSIX way, with any descriptor wiring: what ChildProcess is built on
// here, and what the tests and benchmarks use to run the program itself. Started from an argument
// vector, never through a shell, and waited for with a timeout, so that nothing here can hang on a
// child that does not end.
//
// Every child leads a process group of its own: Ctrl-C at the terminal reaches only this program,
// which then decides how the child ends. In the child SIGINT and SIGPIPE have their default actions
// and no signal is blocked, whatever this process has set for itself.
#include <sys/types.h>

#include <string>
#include <vector>

// One descriptor of the child: this process's descriptor `source` duplicated onto `target`, or the
// file `path` opened onto it with open()'s `flags` (a file it creates gets mode 0666 less the umask).
struct ChildDescriptor {
    int target = -1;
    int source = -1;
    std::string path;
    int flags = 0;

    static ChildDescriptor duplicate(int target, int source);
    static ChildDescriptor open(int target, const std::string& path, int flags);
};

// Starts argv[0], looked up on PATH, with the descriptors set up in their order (so no source may be
// the target of an earlier one). environment: "NAME=value" entries that replace or add to this
// process's. Returns 0 with *pid set, or the error number (ENOENT: no such program) with *pid -1.
int spawnChild(const std::vector<std::string>& argv, const std::vector<ChildDescriptor>& descriptors, pid_t* pid,
               const std::vector<std::string>& environment = {});

// Waits up to timeoutMs for the child to end: true with its wait status in *status, false while it
// still runs. A child that cannot be waited for (collected already) counts as ended with status 0.
bool waitChild(pid_t pid, int timeoutMs, int* status);
