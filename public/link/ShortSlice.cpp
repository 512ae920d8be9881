// The short-slice request (see ShortSlice.h).
#include "public/link/ShortSlice.h"

#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

namespace TALVOAPI {

namespace {

// The kernel's struct sched_attr (the C library has no wrapper for the call).
struct SchedAttr {
    uint32_t size;
    uint32_t policy;
    uint64_t flags;
    int32_t nice;
    uint32_t priority;
    uint64_t runtime;  // for the default policy: the requested slice
    uint64_t deadline;
    uint64_t period;
};

}  // namespace

bool AskShortSlice(unsigned long sliceNs) {
    // The thread's nice value is kept: read it first, since the call sets both.
    SchedAttr attr{};
    if (syscall(SYS_sched_getattr, 0, &attr, sizeof attr, 0) != 0) return false;
    if (attr.policy != SCHED_OTHER) return false;  // a policy the program chose stays
    attr.size = sizeof attr;
    attr.flags = 0;
    attr.runtime = sliceNs;
    return syscall(SYS_sched_setattr, 0, &attr, 0) == 0;
}

}  // namespace TALVOAPI
