// Decoding of the leg-quote line (see LegQuoteLine.h).
#include "mdapi/custom/LegQuoteLine.h"

#include <cstring>

#include "public/protocol/CustomMdLayouts.h"
#include "public/wire/FieldDecode.h"
#include "public/wire/LayoutCodec.h"

namespace TALVOAPI {

namespace {

// Cuts the values field at every "," (the byte after each value is "," or the NUL, where the
// number conversions stop). Returns how many views were filled.
size_t splitValues(const char* text, FieldView* out, size_t max) {
    size_t n = 0;
    const char* p = text;
    while (n < max) {
        const char* comma = std::strchr(p, kLegSeparator);
        out[n].data = p;
        out[n].size = comma != nullptr ? static_cast<size_t>(comma - p) : std::strlen(p);
        ++n;
        if (comma == nullptr) break;
        p = comma + 1;
    }
    return n;
}

}  // namespace

LegQuoteResult DecodeLegQuoteLine(const char* line, size_t length, custom_md* quote,
                                  long* requestID) {
    *quote = EmptyLegQuote();
    LegQuoteWireLine wire;
    const size_t decoded = DecodeLine(kLegQuoteLayout, line, length, &wire);
    *requestID = wire.requestID;
    if (decoded + 1 < kLegQuoteMinFields) return LegQuoteResult::kShort;

    FieldView values[kLegQuoteValues];
    if (splitValues(wire.values, values, kLegQuoteValues) < kLegQuoteValues) {
        return LegQuoteResult::kMalformed;
    }
    std::memcpy(quote->instrumentID, wire.instrumentID, sizeof quote->instrumentID);
    std::memcpy(quote->exchangeID, wire.exchangeID, sizeof quote->exchangeID);
    quote->bidPrice = FieldToDouble(values[0]);
    quote->bidVolume = FieldToLong(values[1]);
    quote->askPrice = FieldToDouble(values[2]);
    quote->askVolume = FieldToLong(values[3]);
    quote->lastPrice = FieldToDouble(values[4]);
    return LegQuoteResult::kQuote;
}

}  // namespace TALVOAPI
