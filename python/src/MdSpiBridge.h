// PyTALVOMdSpi: the TALVOMdSpi the library calls, standing for a Python object whose class
// derives from talvo.MdSpi. Every callback of the generated list raises the Python method of
// the same name with copies of its records (see CallbackGuard.h); one the subclass leaves
// out does nothing. Called on the library's dispatch, UDP and combined-market-data threads.
#pragma once

#include "python/src/CallbackGuard.h"
#include "talvo/TALVOMdApi.h"
#include "talvo_gen/ApiLists.h"

namespace talvo_py {

// The Python override of callback `name` of a PyTALVOMdSpi (see OverrideLookup).
PyObject* MdOverride(const void* bridge, const char* name);

class PyTALVOMdSpi final : public TALVOZEPHRAMDAPI::TALVOMdSpi {
  public:
#define TALVO_PY_OVERRIDE(name, parameters, arguments)                          \
    void name parameters override {                                             \
        RaiseCallback(this, MdOverride, #name, {TALVO_PY_ARGUMENTS arguments}); \
    }
    TALVO_MD_CALLBACKS(TALVO_PY_OVERRIDE)
#undef TALVO_PY_OVERRIDE
};

}  // namespace talvo_py
