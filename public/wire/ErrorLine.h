// Classifying a received line: its message code and whether it is an error
// answer (from the front or generated locally). Stateless; any thread.
// Lines are NUL-terminated and given without their "\r\n".
#pragma once

#include <cstddef>

namespace TALVOAPI {

// The code a dispatcher switches on: the decimal conversion (atoi) of the
// whole line; 0 for a line that does not start with a number.
int MessageCode(const char* line) noexcept;

// True when the line's last field (after its last "|", or the whole line when
// it has none) is exactly "err".
bool IsErrorLine(const char* line, size_t length) noexcept;

}  // namespace TALVOAPI
