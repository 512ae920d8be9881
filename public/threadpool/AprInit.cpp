// APR's start and end for a library holding the runtime: initialised when the
// library is loaded, before its other static objects, and terminated when it is
// unloaded. apr_initialize counts its callers, so each library's copy of the
// runtime and the program's own use of APR nest safely.
#include "public/threadpool/AprInit.h"

#include <apr_general.h>

namespace TALVOAPI {

namespace {
struct AprRuntime {
    AprRuntime() : ready(apr_initialize() == APR_SUCCESS) {}
    ~AprRuntime() {
        if (ready) apr_terminate();
    }
    bool ready;
};
__attribute__((init_priority(101))) AprRuntime g_aprRuntime;
}  // namespace

bool EnsureAprInitialized() { return g_aprRuntime.ready; }

}  // namespace TALVOAPI
