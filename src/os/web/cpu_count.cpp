#include "os/cpu_count.h"

// The browser build runs on the page's one thread (no threads that would need cross-origin
// isolation), so one processor is what it may use.
int usableCpuCount() { return 1; }
