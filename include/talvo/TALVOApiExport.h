// Marks the symbols a talvo shared library exports. Everything else is built
// with hidden visibility, so each library keeps its own copy of the runtime.
#pragma once

#if defined(__GNUC__)
#define TALVO_EXPORT __attribute__((visibility("default")))
#else
#define TALVO_EXPORT
#endif
