// Counts every heap allocation of the program, so a benchmark can report allocations per
// line: replaces the global operator new and delete. Include it in one file per benchmark
// program only (the replacement functions are defined here).
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace talvo::bench {
inline std::atomic<long> g_allocations{0};
}  // namespace talvo::bench

// The replacements stay out of line: inlined into callers, the compiler pairs malloc/free
// with the standard operators and warns about a mismatch that is not there.
__attribute__((noinline)) void* operator new(std::size_t n) {
    talvo::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n != 0 ? n : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }
