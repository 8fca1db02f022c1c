/*
 * Turns Windows failure codes into C error numbers through one switch that many codes share, so
 * the rest of the system layer can report failures by errno alone.
 */
#include "os/windows/error_number.h"

#include <windows.h>

#include <cerrno>

// The mapping loses detail: ERROR_SHARING_VIOLATION and ERROR_ACCESS_DENIED both come out as
// EACCES. A caller that must tell them apart has to test the Windows code first, as
// FileLock::acquire() does for a lock held elsewhere.
int errnoFromWindowsError(unsigned long error) {
    switch (error) {
        case ERROR_SUCCESS: return 0;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
        case ERROR_INVALID_NAME:  // a name no file can have ("a*b", "con:x"): nothing stands there
        case ERROR_BAD_PATHNAME:
        case ERROR_MOD_NOT_FOUND: return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT:
        case ERROR_CANT_ACCESS_FILE: return EACCES;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return EEXIST;
        case ERROR_BROKEN_PIPE:
        case ERROR_NO_DATA:
        case ERROR_PIPE_NOT_CONNECTED: return EPIPE;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
        case ERROR_COMMITMENT_LIMIT: return ENOMEM;
        case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
        case ERROR_INVALID_HANDLE: return EBADF;
        case ERROR_INVALID_PARAMETER:
        case ERROR_NEGATIVE_SEEK: return EINVAL;
        case ERROR_BAD_EXE_FORMAT:
        case ERROR_EXE_MACHINE_TYPE_MISMATCH: return ENOEXEC;
        case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
        case ERROR_DIRECTORY: return ENOTDIR;
        case ERROR_DIR_NOT_EMPTY: return ENOTEMPTY;
        case ERROR_NOT_SAME_DEVICE: return EXDEV;
        case ERROR_CANT_RESOLVE_FILENAME: return ELOOP;  // links that lead round in a circle
        case ERROR_PIPE_BUSY: return EBUSY;
        default: return EIO;
    }
}

// Call this straight after the failed call: another system call in between, CloseHandle()
// included, may overwrite the thread's last error. If that error is ERROR_SUCCESS, errno becomes
// 0.
int setErrnoFromLastError() {
    errno = errnoFromWindowsError(GetLastError());
    return errno;
}
