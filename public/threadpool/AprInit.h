// Whether APR is usable: it is initialised when the library holding the runtime is
// loaded and terminated when it is unloaded. Any thread, any number of times.
#pragma once

namespace TALVOAPI {

// Returns true when APR is usable.
bool EnsureAprInitialized();

}  // namespace TALVOAPI
