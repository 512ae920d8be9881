// Initialises APR when a library holding the runtime is loaded and terminates it
// when the library is unloaded. apr_initialize counts its callers, so each
// library's copy of the runtime (and the program's own use) nests safely.
#include <apr_general.h>

namespace {
struct AprRuntime {
    AprRuntime() { apr_initialize(); }
    ~AprRuntime() { apr_terminate(); }
};
// Constructed before any other static object of the library that needs a pool.
__attribute__((init_priority(101))) AprRuntime g_aprRuntime;
}  // namespace
