// Fuzz target: one leg-quote line (1018) of the combined market data, decoded as the md
// dispatch task decodes it; the quote's texts are then read to their ends. The input is the
// line without its "\r\n". libFuzzer's single thread calls it.
#include <cstdint>
#include <cstring>
#include <vector>

#include "mdapi/custom/LegQuoteLine.h"

namespace {
volatile size_t g_sink;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The dispatch task hands over a NUL-terminated line of exactly this length.
    std::vector<char> line(data, data + size);
    line.push_back('\0');
    TALVOAPI::custom_md quote;
    long requestID = 0;
    if (TALVOAPI::DecodeLegQuoteLine(line.data(), size, &quote, &requestID) ==
        TALVOAPI::LegQuoteResult::kQuote) {
        g_sink = std::strlen(quote.instrumentID) + std::strlen(quote.exchangeID);
    }
    return 0;
}
