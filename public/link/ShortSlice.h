// Asks the scheduler for a short time slice for the calling thread. The reading thread of a
// front link sleeps between lines; under the default policy a thread that wakes beside
// CPU-bound threads may have to wait for the running one's whole slice (milliseconds) before
// it runs. A thread with a shorter slice gets an earlier deadline and takes the CPU when it
// wakes. Needs no privilege; a kernel without per-thread slices refuses or ignores it, and
// the thread keeps the default.
#pragma once

namespace TALVOAPI {

// The shortest slice the kernel grants, in nanoseconds.
constexpr unsigned long kShortSliceNs = 100000;

// True when the kernel took the request.
bool AskShortSlice(unsigned long sliceNs = kShortSliceNs);

}  // namespace TALVOAPI
