// Message code and error-line test of received lines. Stateless; any thread.
#include "public/wire/ErrorLine.h"

#include <cstdlib>
#include <cstring>

namespace TALVOAPI {

int MessageCode(const char* line) noexcept {
    if (line == nullptr) return 0;
    return std::atoi(line);
}

bool IsErrorLine(const char* line, size_t length) noexcept {
    if (line == nullptr || length < 3) return false;
    const char* tail = line + length - 3;
    if (std::memcmp(tail, "err", 3) != 0) return false;
    // The code field itself never counts: a line without any '|' has no "err" ending.
    return length > 3 && tail[-1] == '|';
}

}  // namespace TALVOAPI
