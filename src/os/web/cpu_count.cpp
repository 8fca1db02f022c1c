#include "os/cpu_count.h"

// The browser build runs on the page's one thread (no threads: they would need cross-origin
// isolation), and emscripten's C library has no affinity mask to ask.
int usableCpuCount() { return 1; }
