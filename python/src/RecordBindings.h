// Registers one Python class per API record (named as in C++) in the talvo module.
// Called once at import, with the GIL held.
#pragma once

#include <pybind11/pybind11.h>

namespace talvo_py {

void BindRecords(pybind11::module_& m);

}  // namespace talvo_py
