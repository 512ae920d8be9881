// The GIL on library threads, the call of a Python override and the reporting of errors
// raised by Python callbacks (see CallbackGuard.h). Library threads call these; each keeps
// its Python thread state in a thread_local that drops it when the thread ends.
#include "python/src/CallbackGuard.h"

#include <string>

#include "python/src/RecordTypes.h"

namespace talvo_py {

namespace {

bool Finalizing() {
#if PY_VERSION_HEX >= 0x030D0000
    return Py_IsFinalizing() != 0;
#else
    return _Py_IsFinalizing() != 0;
#endif
}

// The thread state a library thread made on its first callback. PyGILState_Ensure made it
// with a count of one that this holder keeps; later callbacks only raise and lower the
// count, and the thread's end lowers it to zero, which deletes the state.
struct KeptThreadState {
    bool held = false;
    ~KeptThreadState() {
        if (!held || !PythonAvailable()) return;  // a state left at shut-down goes with it
        PyGILState_Ensure();
        PyGILState_Release(PyGILState_LOCKED);    // back to the kept count, GIL still held
        PyGILState_Release(PyGILState_UNLOCKED);  // count zero: the state is deleted
    }
};

thread_local KeptThreadState t_kept;
thread_local const void* t_callbackOf = nullptr;

// Reports the Python error in flight (or `what`) as unraisable, naming the callback.
void ReportCallbackError(const char* callback, const char* what) {
    if (what != nullptr) PyErr_SetString(PyExc_RuntimeError, what);
    const std::string context = std::string("talvo callback ") + callback;
    PyObject* name = PyUnicode_FromString(context.c_str());
    PyErr_WriteUnraisable(name);
    Py_XDECREF(name);
}

PyObject* ToPython(const CallbackArg& arg) {
    switch (arg.kind) {
        case CallbackArg::Kind::Record:
            if (arg.data == nullptr) Py_RETURN_NONE;
            return NewRecord(arg.record, arg.data);
        case CallbackArg::Kind::Int:
            return PyLong_FromLong(arg.value);
        case CallbackArg::Kind::Bool:
            return PyBool_FromLong(arg.value);
    }
    return nullptr;
}

constexpr size_t kMaxArgs = 4;

}  // namespace

bool PythonAvailable() { return Py_IsInitialized() != 0 && !Finalizing(); }

LibraryThreadGil::LibraryThreadGil() {
    const bool fresh = !t_kept.held && PyGILState_GetThisThreadState() == nullptr;
    state_ = PyGILState_Ensure();
    if (fresh) {
        // Ensure made this thread's state with a count of one: keep that count for the
        // thread's life and give back only the one taken now.
        t_kept.held = true;
        PyGILState_Ensure();
        state_ = PyGILState_UNLOCKED;
    }
}

LibraryThreadGil::~LibraryThreadGil() { PyGILState_Release(state_); }

CallbackScope::CallbackScope(const void* spi) : previous_(t_callbackOf) { t_callbackOf = spi; }

CallbackScope::~CallbackScope() { t_callbackOf = previous_; }

bool CallbackScope::InCallbackOf(const void* spi) { return spi != nullptr && t_callbackOf == spi; }

void RaiseCallback(const void* bridge, OverrideLookup lookup, const char* name,
                   std::initializer_list<CallbackArg> args) noexcept {
    if (!PythonAvailable()) return;
    LibraryThreadGil gil;
    CallbackScope scope(bridge);
    PyObject* override = lookup(bridge, name);
    if (override == nullptr) {
        if (PyErr_Occurred()) ReportCallbackError(name, nullptr);
        return;
    }
    PyObject* argv[kMaxArgs] = {};
    size_t argc = 0;
    bool ready = args.size() <= kMaxArgs;
    for (const CallbackArg& arg : args) {
        if (!ready) break;
        argv[argc] = ToPython(arg);
        ready = argv[argc++] != nullptr;
    }
    PyObject* result = nullptr;
    if (ready) {
        result = PyObject_Vectorcall(override, argv, argc, nullptr);
    } else if (!PyErr_Occurred()) {
        PyErr_SetString(PyExc_RuntimeError, "too many callback arguments");
    }
    if (result == nullptr) ReportCallbackError(name, nullptr);
    Py_XDECREF(result);
    for (size_t i = 0; i < argc; ++i) Py_XDECREF(argv[i]);
    Py_DECREF(override);
}

}  // namespace talvo_py
