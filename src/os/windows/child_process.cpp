#include "os/child_process.h"

#include <windows.h>

#include <io.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cwchar>
#include <initializer_list>
#include <thread>

#include "os/error_tail.h"
#include "os/windows/child_cpu_time.h"
#include "os/windows/error_number.h"
#include "os/windows/utf16.h"

// Windows has no non-blocking writes to a pipe that say how much they took, and no poll() on
// pipes. Each input is instead a named pipe that this process writes with overlapped I/O: at most
// one write in flight per input, from a copy the input owns, so that the caller's bytes count as
// taken once the write has started. "Can take more" means "has no write in flight".
//
// Input 0 is opened here as the child's standard input. The extra inputs are opened by the child
// by name (\\.\pipe\halcyone-...), since a child on Windows inherits no descriptors beyond the
// three standard ones; until it has opened one, that input takes nothing.

namespace {

// What one write copies and hands to the system.
constexpr std::size_t kWriteChunk = std::size_t(1) << 20;
// What the pipes hold before a write has to wait for the child: the pictures get a large buffer for
// fewer wake-ups per frame, the other inputs what a pipe holds elsewhere.
constexpr DWORD kStandardInputBuffer = 1 << 20;
constexpr DWORD kExtraInputBuffer = 1 << 16;
// How long closing an input waits for a write (or for the child to open the pipe) before giving up
// on it, counted from when that write (or the child) started: a child that takes nothing for this
// long is stuck, as the writer's own stall limit has it.
constexpr ULONGLONG kCloseWaitMs = 60000;
constexpr DWORD kKillWaitMs = 5000;
// The exit status of a child ended here; wait() names it as the ending that was asked for.
constexpr UINT kEndedHereStatus = 1;

void closeHandle(HANDLE* h) {
    if (*h != nullptr && *h != INVALID_HANDLE_VALUE) CloseHandle(*h);
    *h = nullptr;
}

HANDLE orNull(HANDLE h) { return h == INVALID_HANDLE_VALUE ? nullptr : h; }

bool endsWithNoCase(const std::wstring& text, const wchar_t* suffix) {
    const size_t n = std::wcslen(suffix);
    return text.size() > n && _wcsicmp(text.c_str() + text.size() - n, suffix) == 0;
}

bool isFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The names under which `path` may be a program: as given when it has an extension, and with
// ".exe" added, as a command line names programs ("ffmpeg").
std::vector<std::wstring> programNames(const std::wstring& path) {
    std::vector<std::wstring> names;
    const size_t slash = path.find_last_of(L"\\/:");
    const size_t dot = path.find_last_of(L'.');
    if (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash + 1)) names.push_back(path);
    if (!endsWithNoCase(path, L".exe")) names.push_back(path + L".exe");
    return names;
}

// The program argv[0] names: a path when it has a folder in it, else the first match in the
// folders of PATH, as on other systems. Not CreateProcess's own search, which looks in this
// program's folder and the current one first, where anything may have been put under a well-known
// name.
std::wstring programOnPath(const std::string& name) {
    const std::wstring wide = widened(name);
    if (wide.empty()) return L"";
    if (wide.find_first_of(L"\\/:") != std::wstring::npos) {
        for (const std::wstring& candidate : programNames(wide))
            if (isFile(candidate)) return candidate;
        return L"";
    }
    const DWORD size = GetEnvironmentVariableW(L"PATH", nullptr, 0);
    std::wstring path(size, L'\0');
    path.resize(size > 0 ? GetEnvironmentVariableW(L"PATH", &path[0], size) : 0);
    size_t from = 0;
    while (from <= path.size()) {
        size_t end = path.find(L';', from);
        if (end == std::wstring::npos) end = path.size();
        std::wstring folder = path.substr(from, end - from);
        from = end + 1;
        folder.erase(std::remove(folder.begin(), folder.end(), L'"'), folder.end());
        if (folder.empty()) continue;
        if (folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
        for (const std::wstring& candidate : programNames(folder + wide))
            if (isFile(candidate)) return candidate;
    }
    return L"";
}

// One argument as the C runtime's start-up code splits a command line back into argv: quoted when
// it is empty or holds blanks or quotes, with quotes escaped and the backslashes before them (or
// before the closing quote) doubled; all other backslashes stay as they are.
std::wstring quotedArgument(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
    std::wstring quoted = L"\"";
    for (size_t i = 0;; ++i) {
        size_t backslashes = 0;
        while (i < argument.size() && argument[i] == L'\\') {
            ++backslashes;
            ++i;
        }
        if (i == argument.size()) {
            quoted.append(backslashes * 2, L'\\');
            break;
        }
        if (argument[i] == L'"') {
            quoted.append(backslashes * 2 + 1, L'\\');
        } else {
            quoted.append(backslashes, L'\\');
        }
        quoted.push_back(argument[i]);
    }
    quoted.push_back(L'"');
    return quoted;
}

// The whole command line. The program's own name is read differently, up to the next quote or
// blank with no escapes at all: one with a quote in it cannot be passed (false).
bool commandLineFor(const std::vector<std::string>& argv, std::wstring* line) {
    const std::wstring program = widened(argv[0]);
    if (program.find(L'"') != std::wstring::npos) return false;
    *line = program.find_first_of(L" \t") != std::wstring::npos ? L"\"" + program + L"\"" : program;
    for (size_t i = 1; i < argv.size(); ++i) *line += L" " + quotedArgument(widened(argv[i]));
    return true;
}

// The security of the pipes: this user alone may open them. By default any local user may open a
// pipe for reading, and so take what it carries.
class OwnerOnly {
public:
    OwnerOnly() {
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return;
        DWORD size = 0;
        GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        user_.resize(size);
        const bool known = size > 0 && GetTokenInformation(token, TokenUser, user_.data(), size, &size);
        CloseHandle(token);
        if (!known) return;
        const PSID sid = reinterpret_cast<TOKEN_USER*>(user_.data())->User.Sid;
        const DWORD aclSize = DWORD(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(sid));
        acl_.resize(aclSize);
        ACL* acl = reinterpret_cast<ACL*>(acl_.data());
        if (!InitializeAcl(acl, aclSize, ACL_REVISION) || !AddAccessAllowedAce(acl, ACL_REVISION, GENERIC_ALL, sid) ||
            !InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) ||
            !SetSecurityDescriptorDacl(&descriptor_, TRUE, acl, FALSE))
            return;
        attributes_.nLength = sizeof attributes_;
        attributes_.lpSecurityDescriptor = &descriptor_;
        attributes_.bInheritHandle = FALSE;
        ready_ = true;
    }
    OwnerOnly(const OwnerOnly&) = delete;
    OwnerOnly& operator=(const OwnerOnly&) = delete;

    // Null (the default security) when this user could not be told.
    SECURITY_ATTRIBUTES* attributes() { return ready_ ? &attributes_ : nullptr; }

private:
    std::vector<unsigned char> user_;
    std::vector<unsigned char> acl_;
    SECURITY_DESCRIPTOR descriptor_{};
    SECURITY_ATTRIBUTES attributes_{};
    bool ready_ = false;
};

// How often the reader of the child's standard error looks for more: an anonymous pipe has no
// wait that a stop request could end, so the reader looks how much it holds before each read.
constexpr DWORD kReaderPollMs = 20;

}  // namespace

struct ChildProcess::State {
    struct Input {
        enum class Busy { Nothing, Connecting, Writing };
        std::wstring name;
        HANDLE pipe = nullptr;      // ours, overlapped
        HANDLE childEnd = nullptr;  // input 0: the child's standard input, until the child holds it
        HANDLE event = nullptr;     // set when the operation in flight has completed
        OVERLAPPED io{};
        Busy busy = Busy::Nothing;
        ULONGLONG busySince = 0;
        DWORD failure = 0;  // how an operation failed, told by the next writeSome
        std::vector<unsigned char> buffer;
    };
    // Each input stays where it is while the system writes from its buffer and into its OVERLAPPED.
    std::vector<std::unique_ptr<Input>> inputs;
    HANDLE process = nullptr;
    HANDLE job = nullptr;  // the child and all it starts
    bool started = false;
    const char* endedBy = nullptr;  // "Terminated" or "Killed" once that was asked for here
    HANDLE errors = nullptr;        // ours: the child's standard error
    ErrorTail errorTail;
    std::thread reader;
    std::atomic<bool> stopReading{false};

    // Reads the child's standard error until its end, or until asked to stop and nothing more is
    // there (a process that the job did not hold may keep the pipe open for ever).
    void readErrors() {
        char buffer[4096];
        for (;;) {
            DWORD waiting = 0;
            if (!PeekNamedPipe(errors, nullptr, 0, nullptr, &waiting, nullptr)) return;  // its end: broken
            if (waiting == 0) {
                if (stopReading) return;
                Sleep(kReaderPollMs);
                continue;
            }
            DWORD got = 0;
            if (!ReadFile(errors, buffer, std::min<DWORD>(waiting, DWORD(sizeof buffer)), &got, nullptr) || got == 0)
                return;
            errorTail.append(buffer, got);
        }
    }

    void stopReader() {
        stopReading = true;
        if (reader.joinable()) reader.join();
        closeHandle(&errors);
    }

    // True once the child has ended (or could not be started): an input it has not opened by then
    // never will be.
    bool childGone() const {
        return started && (process == nullptr || WaitForSingleObject(process, 0) != WAIT_TIMEOUT);
    }

    // Takes note of an operation in flight that has completed.
    static void settle(Input* in) {
        if (in->busy == Input::Busy::Nothing) return;
        DWORD moved = 0;
        if (GetOverlappedResult(in->pipe, &in->io, &moved, FALSE)) {
            in->busy = Input::Busy::Nothing;
            return;
        }
        const DWORD error = GetLastError();
        if (error == ERROR_IO_INCOMPLETE) return;
        in->failure = error;
        in->busy = Input::Busy::Nothing;
    }

    // True when writeSome would say something other than "nothing taken now".
    bool ready(Input* in) const {
        settle(in);
        return in->busy == Input::Busy::Nothing || (in->busy == Input::Busy::Connecting && childGone());
    }

    // Waits for the child to open the pipe; false with errno set when that cannot even start.
    static bool beginConnect(Input* in) {
        in->io = OVERLAPPED{};
        in->io.hEvent = in->event;
        ResetEvent(in->event);
        if (ConnectNamedPipe(in->pipe, &in->io)) {
            SetEvent(in->event);
            return true;
        }
        switch (GetLastError()) {
            case ERROR_IO_PENDING:
                in->busy = Input::Busy::Connecting;
                in->busySince = GetTickCount64();
                return true;
            case ERROR_PIPE_CONNECTED: SetEvent(in->event); return true;
            case ERROR_NO_DATA: in->failure = ERROR_NO_DATA; return true;  // opened and closed again already
            default: setErrnoFromLastError(); return false;
        }
    }

    // Ends what is in flight on the input: when `patient`, first waits for it to complete, for the
    // child to end, or for the time a stuck child is given.
    void finish(Input* in, bool patient) {
        settle(in);
        while (patient && in->busy != Input::Busy::Nothing && started && !childGone()) {
            const ULONGLONG now = GetTickCount64();
            if (now >= in->busySince + kCloseWaitMs) break;
            const HANDLE handles[2] = {in->event, process};
            WaitForMultipleObjects(2, handles, FALSE, DWORD(in->busySince + kCloseWaitMs - now));
            settle(in);
        }
        if (in->busy != Input::Busy::Nothing) {
            CancelIoEx(in->pipe, &in->io);
            DWORD moved = 0;
            GetOverlappedResult(in->pipe, &in->io, &moved, TRUE);
            in->busy = Input::Busy::Nothing;
        }
    }

    void close(Input* in, bool patient) {
        if (in->pipe != nullptr) finish(in, patient);
        closeHandle(&in->pipe);
        closeHandle(&in->childEnd);
        closeHandle(&in->event);
        in->buffer.clear();
    }

    void closeInputs() {
        for (std::unique_ptr<Input>& in : inputs) close(in.get(), false);
        inputs.clear();
    }

    // Ends the child and everything it started. A console program on Windows gets no request to
    // end that could reach it from here: the child runs without a console window of its own (so
    // that none opens, and no console event meant for this program reaches it), and a Ctrl-Break
    // event goes only to processes on the sender's own console. So the child is ended at once, by
    // the system, as it would be by SIGKILL; ending the child's output is the way to have it
    // finish its file.
    void endChild() {
        if (job == nullptr || !TerminateJobObject(job, kEndedHereStatus)) TerminateProcess(process, kEndedHereStatus);
    }

    // After the child has ended: adds its CPU time to the total of waited-for children, and lets
    // go of it. Closing the job ends whatever the child left running.
    void reap() {
        std::uint64_t used = 0;
        JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
        FILETIME created{}, exited{}, kernel{}, user{};
        if (job != nullptr && QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &accounting,
                                                        sizeof accounting, nullptr)) {
            used = std::uint64_t(accounting.TotalUserTime.QuadPart + accounting.TotalKernelTime.QuadPart);
        } else if (GetProcessTimes(process, &created, &exited, &kernel, &user)) {
            used = ((std::uint64_t(kernel.dwHighDateTime) << 32) | kernel.dwLowDateTime) +
                   ((std::uint64_t(user.dwHighDateTime) << 32) | user.dwLowDateTime);
        }
        addWaitedChildCpuTime(used);
        closeHandle(&process);
        closeHandle(&job);
        stopReader();
    }
};

ChildProcess::ChildProcess() : state_(new State) {}

ChildProcess::~ChildProcess() {
    kill();
    state_->stopReader();
    state_->closeInputs();
}

bool ChildProcess::makeInputs(int count) {
    state_->closeInputs();
    static std::atomic<unsigned> serial{0};
    const std::wstring prefix =
        L"\\\\.\\pipe\\halcyone-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(serial++) + L"-";
    OwnerOnly security;
    const auto fail = [this](int error) {
        state_->closeInputs();
        errno = error;
        return false;
    };
    for (int i = 0; i < count; ++i) {
        state_->inputs.emplace_back(new State::Input);
        State::Input* in = state_->inputs.back().get();
        in->name = prefix + std::to_wstring(i);
        in->event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (in->event == nullptr) return fail(setErrnoFromLastError());
        // One instance, made here (a pipe of that name made by anyone else first is refused), for
        // clients on this machine only.
        in->pipe = orNull(CreateNamedPipeW(
            in->name.c_str(), PIPE_ACCESS_OUTBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
            PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1,
            i == 0 ? kStandardInputBuffer : kExtraInputBuffer, 0, 0, security.attributes()));
        if (in->pipe == nullptr) return fail(setErrnoFromLastError());
        if (i == 0) {
            in->childEnd = orNull(CreateFileW(in->name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
            if (in->childEnd == nullptr) return fail(setErrnoFromLastError());
        }
        if (!State::beginConnect(in)) return fail(errno);
    }
    return true;
}

ChildInputName ChildProcess::inputName(int index) const {
    ChildInputName name;
    if (index == 0)
        name.descriptor = 0;
    else
        name.path = narrowed(state_->inputs[size_t(index)]->name);
    return name;
}

int ChildProcess::start(const std::vector<std::string>& argv) {
    State& s = *state_;
    if (argv.empty()) return EINVAL;
    const std::wstring program = programOnPath(argv[0]);
    if (program.empty()) return ENOENT;
    std::wstring commandLine;
    if (!commandLineFor(argv, &commandLine)) return EINVAL;
    if (commandLine.size() >= 32767) return E2BIG;

    // The handles the child gets, made inheritable for it alone: the list below names the only
    // ones it inherits, whatever else of ours is inheritable.
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE nul = orNull(CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    &inheritable, OPEN_EXISTING, 0, nullptr));
    if (nul == nullptr) return setErrnoFromLastError();
    // The child's standard error comes back through a pipe, read as it comes into a bounded tail.
    HANDLE error = nullptr;
    if (!CreatePipe(&s.errors, &error, nullptr, 0)) {
        const int failure = setErrnoFromLastError();
        closeHandle(&nul);
        return failure;
    }
    const HANDLE input = s.inputs.empty() ? nul : s.inputs[0]->childEnd;
    std::vector<HANDLE> handles;
    for (const HANDLE h : {input, nul, error}) {
        if (h == nullptr || std::find(handles.begin(), handles.end(), h) != handles.end()) continue;
        SetHandleInformation(h, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
        handles.push_back(h);
    }

    SIZE_T listSize = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &listSize);
    std::vector<unsigned char> listStorage(listSize);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(listStorage.data());
    int spawned = 0;
    if (!InitializeProcThreadAttributeList(list, 1, 0, &listSize)) {
        spawned = setErrnoFromLastError();
        list = nullptr;
    } else if (!UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles.data(),
                                          handles.size() * sizeof(HANDLE), nullptr, nullptr)) {
        spawned = setErrnoFromLastError();
    }

    STARTUPINFOEXW info{};
    info.StartupInfo.cb = sizeof info;
    info.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    info.StartupInfo.hStdInput = input;
    info.StartupInfo.hStdOutput = nul;
    info.StartupInfo.hStdError = error != nullptr ? error : nul;
    info.lpAttributeList = list;
    PROCESS_INFORMATION child{};
    // Started suspended, so that it is in the job before it can start anything of its own; in a
    // process group of its own and without a console window, so that no console event (Ctrl-C,
    // Ctrl-Break, the console closing) reaches it: this program decides how it ends.
    const DWORD flags = CREATE_SUSPENDED | CREATE_NEW_PROCESS_GROUP | CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT;
    if (spawned == 0 && !CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE, flags, nullptr,
                                        nullptr, &info.StartupInfo, &child))
        spawned = setErrnoFromLastError();
    if (list != nullptr) DeleteProcThreadAttributeList(list);
    // Only the child may hold its ends: the pipes report its going once it has.
    closeHandle(&nul);
    closeHandle(&error);
    if (!s.inputs.empty()) closeHandle(&s.inputs[0]->childEnd);
    // From here on an input that no child holds says so when written.
    s.started = true;
    if (spawned != 0) {
        closeHandle(&s.errors);
        return spawned;
    }
    s.stopReading = false;
    s.reader = std::thread(&State::readErrors, &s);

    // A job whose closing ends every process in it, and in which a crash ends the process instead
    // of waiting for someone to close the system's crash dialog. Without one (a job this process
    // is in may forbid it on old systems) only the child itself can be ended.
    s.job = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags =
        JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
    if (s.job != nullptr &&
        (!SetInformationJobObject(s.job, JobObjectExtendedLimitInformation, &limits, sizeof limits) ||
         !AssignProcessToJobObject(s.job, child.hProcess)))
        closeHandle(&s.job);
    ResumeThread(child.hThread);
    CloseHandle(child.hThread);
    s.process = child.hProcess;
    s.endedBy = nullptr;
    // The child is given its time to open its other inputs from now on.
    const ULONGLONG now = GetTickCount64();
    for (std::unique_ptr<State::Input>& in : s.inputs)
        if (in->busy == State::Input::Busy::Connecting) in->busySince = now;
    return 0;
}

bool ChildProcess::running() const { return state_->process != nullptr; }

std::string ChildProcess::errorTail() const { return state_->errorTail.text(); }

std::int64_t ChildProcess::writeSome(int index, const void* bytes, std::size_t count) {
    State& s = *state_;
    State::Input* in = s.inputs[size_t(index)].get();
    if (in->pipe == nullptr) {
        errno = EBADF;
        return -1;
    }
    State::settle(in);
    if (in->busy == State::Input::Busy::Connecting && s.childGone()) in->failure = ERROR_BROKEN_PIPE;
    if (in->failure != 0) {
        errno = errnoFromWindowsError(in->failure);
        return -1;
    }
    if (in->busy != State::Input::Busy::Nothing || count == 0) return 0;
    const size_t n = std::min(count, kWriteChunk);
    const auto* from = static_cast<const unsigned char*>(bytes);
    in->buffer.assign(from, from + n);
    in->io = OVERLAPPED{};
    in->io.hEvent = in->event;
    ResetEvent(in->event);
    DWORD written = 0;
    if (!WriteFile(in->pipe, in->buffer.data(), DWORD(n), &written, &in->io)) {
        if (GetLastError() != ERROR_IO_PENDING) {
            in->failure = GetLastError();
            errno = errnoFromWindowsError(in->failure);
            return -1;
        }
        in->busy = State::Input::Busy::Writing;
        in->busySince = GetTickCount64();
    }
    return std::int64_t(n);
}

int ChildProcess::waitForInputs(const std::vector<bool>& wanted, std::vector<bool>* ready, int timeoutMs) {
    State& s = *state_;
    ready->assign(s.inputs.size(), false);
    const ULONGLONG deadline = GetTickCount64() + ULONGLONG(std::max(timeoutMs, 0));
    for (;;) {
        int count = 0;
        std::vector<HANDLE> events;
        for (size_t i = 0; i < s.inputs.size(); ++i) {
            State::Input* in = s.inputs[i].get();
            if (!wanted[i] || in->pipe == nullptr) continue;
            if (s.ready(in)) {
                (*ready)[i] = true;
                ++count;
            } else {
                events.push_back(in->event);
            }
        }
        if (count > 0 || events.empty()) return count;
        // The child's ending wakes the wait too: an input it never opened is then ready to say so.
        if (s.started && !s.childGone()) events.push_back(s.process);
        const ULONGLONG now = GetTickCount64();
        if (timeoutMs >= 0 && now >= deadline) return 0;
        const DWORD waitMs = timeoutMs < 0 ? INFINITE : DWORD(deadline - now);
        const DWORD woken = WaitForMultipleObjects(DWORD(events.size()), events.data(), FALSE, waitMs);
        if (woken == WAIT_TIMEOUT) return 0;
        if (woken == WAIT_FAILED) {
            setErrnoFromLastError();
            return -1;
        }
    }
}

void ChildProcess::closeInput(int index) { state_->close(state_->inputs[size_t(index)].get(), true); }

bool ChildProcess::wait(int timeoutMs, int* exitCode, std::string* how) {
    State& s = *state_;
    *exitCode = 0;
    how->clear();
    if (s.process == nullptr) return true;
    const DWORD woken = WaitForSingleObject(s.process, timeoutMs < 0 ? INFINITE : DWORD(timeoutMs));
    if (woken == WAIT_TIMEOUT) return false;
    DWORD status = 0;
    if (woken != WAIT_OBJECT_0 || !GetExitCodeProcess(s.process, &status)) status = 0;
    if (s.endedBy != nullptr && status == kEndedHereStatus) {
        *exitCode = -1;
        *how = s.endedBy;
    } else if (status >= 0x80000000u) {
        // An exception ended it (0xC0000005: an access violation); programs' own statuses are small.
        char text[32];
        std::snprintf(text, sizeof text, "exception 0x%08lX", static_cast<unsigned long>(status));
        *exitCode = -1;
        *how = text;
    } else {
        *exitCode = int(status);
        *how = "exit status " + std::to_string(*exitCode);
    }
    s.reap();
    return true;
}

void ChildProcess::terminate() {
    State& s = *state_;
    if (s.process == nullptr || WaitForSingleObject(s.process, 0) != WAIT_TIMEOUT) return;
    s.endedBy = "Terminated";
    s.endChild();
}

void ChildProcess::kill() {
    State& s = *state_;
    if (s.process == nullptr) return;
    if (WaitForSingleObject(s.process, 0) == WAIT_TIMEOUT) {
        s.endedBy = "Killed";
        s.endChild();
        WaitForSingleObject(s.process, kKillWaitMs);
    }
    s.reap();
}
