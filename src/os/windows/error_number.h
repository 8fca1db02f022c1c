#pragma once
// Windows reports failures as its own error codes (GetLastError); the program words them with
// std::strerror(errno) on every system, so each failure here leaves errno set to the nearest C
// error number.

// The C error number nearest to a Windows error code (EIO for one with no near equivalent).
int errnoFromWindowsError(unsigned long error);
// Sets errno from GetLastError() and returns it.
int setErrnoFromLastError();
