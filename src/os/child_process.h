#pragma once
// A child program that this process feeds through pipes (ffmpeg): started from an argument vector,
// never through a shell, waited for with a time-out, so that nothing here can hang on a child that
// does not end. Ctrl-C at the terminal reaches only this program, which then decides how the child
// ends. Whatever the child starts goes with it: ending the child (terminate, kill) ends all of
// them, and once the child has ended, what it left running is ended too.
//
// Input 0 is the child's standard input; inputs 1.. are extra ones that the child opens by the
// name inputName() gives. All of them are written without blocking: a child that reads its inputs
// one at a time must never find this process waiting on the other one.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// How a child names one of its extra inputs on its command line: the number of a descriptor it
// inherits, or the path of a pipe it opens.
struct ChildInputName {
    int descriptor = -1;
    std::string path;
};

class ChildProcess {
public:
    ChildProcess();
    ~ChildProcess();  // kills a child still running, closes the inputs
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The pipes of a child that reads `count` inputs; false with errno set.
    bool makeInputs(int count);
    ChildInputName inputName(int index) const;

    // Starts argv[0], looked up on PATH, reading the inputs made before; its standard output goes
    // to the null device, its standard error into a pipe read here as it comes (see errorTail).
    // Returns 0, or the error number (ENOENT: no such program).
    int start(const std::vector<std::string>& argv);
    bool running() const;
    // The last of what the child has written on its standard error so far: at most a few
    // kilobytes, its last lines. Complete once wait() has seen the child end.
    std::string errorTail() const;

    // What input `index` takes now, without waiting: the byte count taken, 0 when it takes nothing
    // now, -1 with errno when the child can no longer read it (EPIPE once it has gone).
    std::int64_t writeSome(int index, const void* bytes, std::size_t count);
    // Waits up to timeoutMs until one of the inputs with wanted[i] can take more, and marks those
    // in ready[] (both sized by the number of inputs). The count ready, 0 at the time-out, -1 with
    // errno on a failure.
    int waitForInputs(const std::vector<bool>& wanted, std::vector<bool>* ready, int timeoutMs);
    // End of that input: the child reads end-of-file.
    void closeInput(int index);

    // Waits up to timeoutMs for the child to end. True once it has ended, with *exitCode its exit
    // status (or -1 when the system ended it) and *how a few words on it: "exit status 3", or the
    // system's name for what ended it ("Killed"). A child that cannot be waited for counts as ended
    // with status 0.
    bool wait(int timeoutMs, int* exitCode, std::string* how);
    // Asks the child, and all it started, to end (it may finish what it is writing).
    void terminate();
    // Ends the child, and all it started, at once.
    void kill();

private:
    struct State;  // each system's own handles
    std::unique_ptr<State> state_;
};
