// The browser has no processes: nothing to start and no parent whose end to follow. emscripten's
// C library lacks the two calls the POSIX seams make for those, so here they fail as on a system
// without them (ENOSYS); nothing in the browser build reaches them.
#include <errno.h>
#include <spawn.h>

extern "C" {
int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*, char* const[],
                 char* const[]) {
    return ENOSYS;
}

int prctl(int, ...) {
    errno = ENOSYS;
    return -1;
}
}
