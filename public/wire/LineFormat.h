// printf-style request lines: one checked formatted print into a fixed buffer.
// Used by the requests whose lines are not on the order path; any thread.
// The caller owns the buffer.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace TALVOAPI {

// Prints fmt into buf (capacity cap, NUL included). Returns the length written,
// or -1 when the text would not fit (or cap is 0, or the print fails); on -1
// the buffer holds an empty string so a cut line is never sent.
int FormatLine(char* buf, size_t cap, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

int VFormatLine(char* buf, size_t cap, const char* fmt, va_list args)
    __attribute__((format(printf, 3, 0)));

}  // namespace TALVOAPI
