// One-time APR initialisation for the runtime's own pools. Any thread may call it.
#include "public/threadpool/AprInit.h"

#include <apr_general.h>

namespace TALVOAPI {

bool EnsureAprInitialized() {
    // A function-local static is initialised exactly once even when threads race here.
    static const bool ready = (apr_initialize() == APR_SUCCESS);
    return ready;
}

}  // namespace TALVOAPI
