// Pinning the reading thread (see ThreadPin.h).
#include "public/link/ThreadPin.h"

#include <pthread.h>

#include <cerrno>

namespace TALVOAPI {

ThreadPin::ThreadPin(int cpu) {
    if (cpu < 0) return;
    refused_ = true;
    // CPU_SET beyond the set's size would write outside it.
    if (cpu >= CPU_SETSIZE) {
        reason_ = EINVAL;
        return;
    }
    reason_ = pthread_getaffinity_np(pthread_self(), sizeof before_, &before_);
    if (reason_ != 0) return;
    // The kernel refuses a set with no CPU the thread may use: an absent, offline or
    // forbidden CPU asked for alone.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    reason_ = pthread_setaffinity_np(pthread_self(), sizeof one, &one);
    if (reason_ != 0) return;
    pinned_ = true;
    refused_ = false;
}

ThreadPin::~ThreadPin() {
    if (pinned_) pthread_setaffinity_np(pthread_self(), sizeof before_, &before_);
}

}  // namespace TALVOAPI
