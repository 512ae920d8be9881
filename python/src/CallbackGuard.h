// Calls a Python override from a library thread: takes the GIL for the call only, turns the
// record pointers into Python copies (None for null), and reports anything the Python code
// raises through sys.unraisablehook so the library's thread never sees an exception.
// Each library thread keeps one Python thread state for its whole life (made on its first
// callback, dropped when the thread ends), so a callback does not build one per call.
#pragma once

#include <pybind11/pybind11.h>

#include <exception>
#include <type_traits>

namespace talvo_py {

namespace py = pybind11;

// True while Python can run code for a library thread (not before start-up, not once the
// interpreter has begun to shut down).
bool PythonAvailable();

// Takes the GIL on the calling thread for its lifetime, with the thread's kept state.
class LibraryThreadGil {
  public:
    LibraryThreadGil();
    ~LibraryThreadGil();
    LibraryThreadGil(const LibraryThreadGil&) = delete;
    LibraryThreadGil& operator=(const LibraryThreadGil&) = delete;

  private:
    PyGILState_STATE state_;
};

// Marks the calling thread as running a callback of `spi` (Release checks it: releasing an
// instance from its own callback would wait for the thread that is asking).
class CallbackScope {
  public:
    explicit CallbackScope(const void* spi);
    ~CallbackScope();
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;

    static bool InCallbackOf(const void* spi);

  private:
    const void* previous_;
};

// Reports the Python error in flight (or `what`) as unraisable, naming the callback.
void ReportCallbackError(const char* callback, const char* what);

template <class T>
py::object ToPython(T* record) {
    if (record == nullptr) return py::none();
    return py::cast(*record, py::return_value_policy::copy);
}
inline py::object ToPython(bool value) { return py::bool_(value); }
inline py::object ToPython(int value) { return py::int_(value); }

// Raises the Python override `name` of the bridge `self` with the callback's arguments.
template <class Bridge, class... Args>
void RaiseCallback(const Bridge* self, const char* name, Args... args) noexcept {
    if (!PythonAvailable()) return;
    LibraryThreadGil gil;
    CallbackScope scope(self);
    try {
        py::function override = py::get_override(self, name);
        if (override) override(ToPython(args)...);
    } catch (py::error_already_set& e) {
        e.restore();
        ReportCallbackError(name, nullptr);
    } catch (const std::exception& e) {
        ReportCallbackError(name, e.what());
    } catch (...) {
        ReportCallbackError(name, "unknown C++ exception");
    }
}

}  // namespace talvo_py
