// Checked formatted print of one protocol line into a fixed buffer.
// Stateless; any thread.
#include "public/wire/LineFormat.h"

#include <cstdio>

namespace TALVOAPI {

int VFormatLine(char* buf, size_t cap, const char* fmt, va_list args) {
    if (buf == nullptr || cap == 0) return -1;
    const int n = std::vsnprintf(buf, cap, fmt, args);
    if (n < 0 || static_cast<size_t>(n) >= cap) {
        buf[0] = '\0';
        return -1;
    }
    return n;
}

int FormatLine(char* buf, size_t cap, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const int n = VFormatLine(buf, cap, fmt, args);
    va_end(args);
    return n;
}

}  // namespace TALVOAPI
