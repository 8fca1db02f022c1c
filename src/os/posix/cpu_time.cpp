/*
 * Adds up user and system time of this process and of the children already waited for; a running
 * child is not counted yet.
 */
#include "os/cpu_time.h"

#include <sys/resource.h>

#include <initializer_list>

double processTreeCpuSeconds() {
    double total = 0.0;
    for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        getrusage(who, &usage);
        total += double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    }
    return total;
}
