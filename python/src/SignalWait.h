// A wait of the package that Ctrl-C can end: it sleeps in short slices without the GIL and
// runs Python's signal handlers with the GIL between them, so a KeyboardInterrupt (or any
// exception a handler raises) leaves the wait at once. Called with the GIL held.
#pragma once

#include <pybind11/pybind11.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace talvo_py {

// How long a blocking call may take to notice a signal.
constexpr std::chrono::milliseconds kSignalSlice{50};

// Waits on cv until done() holds (checked under mutex). Throws error_already_set when a
// signal handler raised.
template <class Done>
void WaitWakingForSignals(std::mutex& mutex, std::condition_variable& cv, Done done) {
    for (;;) {
        bool finished;
        {
            pybind11::gil_scoped_release nogil;
            std::unique_lock<std::mutex> lock(mutex);
            finished = cv.wait_for(lock, kSignalSlice, done);
        }
        if (finished) return;
        if (PyErr_CheckSignals() != 0) throw pybind11::error_already_set();
    }
}

}  // namespace talvo_py
