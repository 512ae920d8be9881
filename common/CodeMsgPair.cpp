// Formatting of catalogue texts that carry placeholders (field names, accounts,
// versions). Pure functions over caller buffers; safe from any thread.
#include "common/CodeMsgPair.h"

#include <cstdio>

namespace TALVOAPI {

namespace {

int FormatInto(char* out, size_t n, const char* format, va_list args) {
    if (format == nullptr) format = "";
    if (out == nullptr) n = 0;  // only measure
    const int written = std::vsnprintf(out, n, format, args);
    if (written < 0 && n > 0) out[0] = '\0';
    return written;
}

}  // namespace

int FormatCatalogueFormat(char* out, size_t n, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int written = FormatInto(out, n, format, args);
    va_end(args);
    return written;
}

int VFormatCatalogueText(char* out, size_t n, const CodeMsgPair& entry, va_list args) {
    return FormatInto(out, n, entry.text(), args);
}

}  // namespace TALVOAPI
