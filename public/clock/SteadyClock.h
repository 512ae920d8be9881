// The clock that paces the libraries: rate windows, query intervals and elapsed times read
// it, never the wall clock, so a wall clock stepped back or forward changes no limit.
// Microseconds on CLOCK_MONOTONIC plus an offset only tests move (TEST_AdvanceClock), so a
// test steps through a window instead of sleeping it out. Any thread; lock-free.
#pragma once

#include <cstdint>

namespace TALVOAPI {

// Microseconds since an arbitrary fixed point; never goes back.
int64_t SteadyMicros();

// Tests only: moves SteadyMicros() forward by `micros` for the whole process (a negative
// value is ignored: the clock never goes back). Waits on conditions keep real time.
void TEST_AdvanceClock(int64_t micros);

}  // namespace TALVOAPI
