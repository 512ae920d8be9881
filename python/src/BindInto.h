// Runs one file's pybind11 bindings on the module from the module's C entry point: a C++ or
// Python exception becomes the Python error set, and false.
#pragma once

#include <pybind11/pybind11.h>

#include <exception>

namespace talvo_py {

template <class Bind>
bool BindInto(PyObject* module, Bind bind) noexcept {
    try {
        pybind11::module_ m = pybind11::reinterpret_borrow<pybind11::module_>(module);
        bind(m);
        return true;
    } catch (pybind11::error_already_set& e) {
        e.restore();
    } catch (const std::exception& e) {
        PyErr_SetString(PyExc_ImportError, e.what());
    }
    return false;
}

}  // namespace talvo_py
