// Makes sure APR is initialised before the runtime creates its own APR pools.
// Safe to call from any thread, any number of times; the first call initialises APR once
// for the life of the process (a program that also calls apr_initialize is unaffected).
#pragma once

namespace TALVOAPI {

// Returns true when APR is usable.
bool EnsureAprInitialized();

}  // namespace TALVOAPI
