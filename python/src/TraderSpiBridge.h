// PyTALVOTraderSpi: the TALVOTraderSpi the library calls, standing for a Python object whose
// class derives from talvo.TraderSpi. Every callback of the generated list raises the Python
// method of the same name with copies of its records (see CallbackGuard.h); one the subclass
// leaves out does nothing. Called on the library's one callback thread.
#pragma once

#include "python/src/CallbackGuard.h"
#include "talvo/TALVOTraderApi.h"
#include "talvo_gen/ApiLists.h"

namespace talvo_py {

// The Python override of callback `name` of a PyTALVOTraderSpi (see OverrideLookup).
PyObject* TraderOverride(const void* bridge, const char* name);

class PyTALVOTraderSpi final : public TALVOZEPHRAAPI::TALVOTraderSpi {
  public:
#define TALVO_PY_OVERRIDE(name, parameters, arguments)                              \
    void name parameters override {                                                 \
        RaiseCallback(this, TraderOverride, #name, {TALVO_PY_ARGUMENTS arguments}); \
    }
    TALVO_TRADER_CALLBACKS(TALVO_PY_OVERRIDE)
#undef TALVO_PY_OVERRIDE
};

}  // namespace talvo_py
