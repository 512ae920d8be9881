// Calls a Python override from a library thread: takes the GIL for the call only, turns the
// record pointers into Python copies (None for null), and reports anything the Python code
// raises through sys.unraisablehook so the library's thread never sees an exception.
// Each library thread keeps one Python thread state for its whole life (made on its first
// callback, dropped when the thread ends), so a callback does not build one per call.
#pragma once

#include <Python.h>

#include <initializer_list>

#include "python/src/RecordIds.h"

namespace talvo_py {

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

// One argument of a callback as the library passed it: a record pointer (maybe null), an
// int or a bool.
struct CallbackArg {
    enum class Kind { Record, Int, Bool };
    template <class R>
    CallbackArg(const R* record)  // NOLINT: converts every record pointer
        : kind(Kind::Record), record(RecordIdOf<R>::value), data(record) {}
    CallbackArg(int v) : kind(Kind::Int), value(v) {}    // NOLINT
    CallbackArg(bool v) : kind(Kind::Bool), value(v) {}  // NOLINT

    Kind kind;
    RecordId record{};
    const void* data = nullptr;
    long value = 0;
};

// The Python override `name` of the callback object `bridge` (a new reference), or null
// when there is none; null with a Python error set when looking it up raised.
using OverrideLookup = PyObject* (*)(const void* bridge, const char* name);

// Raises the Python override `name` of `bridge` with the callback's arguments.
// TALVO_PY_ARGUMENTS (a, b) expands to a, b: a generated callback's argument list.
#define TALVO_PY_ARGUMENTS(...) __VA_ARGS__
void RaiseCallback(const void* bridge, OverrideLookup lookup, const char* name,
                   std::initializer_list<CallbackArg> args) noexcept;

}  // namespace talvo_py
