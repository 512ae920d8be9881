// The combined quote of a spread or a butterfly (see CombinedQuote.h).
//
// Selling the spread sells the first leg at its bid and buys the second at its ask; buying it
// does the opposite. A butterfly trades two lots of its middle leg per lot, so the middle
// leg's volume is halved (the remainder cannot make a whole butterfly). A side is priced when
// every leg offers a positive volume on it; a middle leg of one lot thus gives a price with
// volume 0 (the zero test looks at the volumes before halving), which callers read as "priced,
// no whole lot".
#include "mdapi/custom/CombinedQuote.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "mdapi/custom/Combination.h"

namespace TALVOAPI {

namespace {

int reportedVolume(long volume) { return volume > INT_MAX ? INT_MAX : static_cast<int>(volume); }

// One side of the combined quote: price and volume, or 0 and 0 when a leg offers nothing.
void side(bool legsOffer, long volume, double price, int* outVolume, double* outPrice) {
    if (!legsOffer) {
        *outVolume = 0;
        *outPrice = 0.0;
        return;
    }
    *outVolume = reportedVolume(volume);
    *outPrice = price;
}

// "ASP a&b[&c]", cut to the record's width.
void name(TALVOCustomMarketDataField* out, const char* a, const char* b, const char* c) {
    char* const out0 = out->instrumentID;
    const size_t room = sizeof out->instrumentID - 1;
    size_t used = 0;
    auto append = [&](const char* text) {
        const size_t n = ::strnlen(text, room - used);
        std::memcpy(out0 + used, text, n);
        used += n;
    };
    append(kCombinedPrefix);
    append(a);
    append("&");
    append(b);
    if (c != nullptr) {
        append("&");
        append(c);
    }
    out0[used] = '\0';
}

}  // namespace

bool ComputeSpread(const custom_md& a, const custom_md& b, TALVOCustomMarketDataField* out) {
    if (!HasQuoted(a) || !HasQuoted(b)) return false;
    std::memset(out, 0, sizeof *out);
    name(out, a.instrumentID, b.instrumentID, nullptr);
    side(a.bidVolume > 0 && b.askVolume > 0, std::min(a.bidVolume, b.askVolume),
         a.bidPrice - b.askPrice, &out->bidVolume, &out->bidPrice);
    side(a.askVolume > 0 && b.bidVolume > 0, std::min(a.askVolume, b.bidVolume),
         a.askPrice - b.bidPrice, &out->askVolume, &out->askPrice);
    out->lastPrice = a.lastPrice - b.lastPrice;
    return true;
}

bool ComputeButterfly(const custom_md& a, const custom_md& b, const custom_md& c,
                      TALVOCustomMarketDataField* out) {
    if (!HasQuoted(a) || !HasQuoted(b) || !HasQuoted(c)) return false;
    std::memset(out, 0, sizeof *out);
    name(out, a.instrumentID, b.instrumentID, c.instrumentID);
    side(a.bidVolume > 0 && b.askVolume > 0 && c.bidVolume > 0,
         std::min({a.bidVolume, b.askVolume / 2, c.bidVolume}),
         a.bidPrice - 2 * b.askPrice + c.bidPrice, &out->bidVolume, &out->bidPrice);
    side(a.askVolume > 0 && b.bidVolume > 0 && c.askVolume > 0,
         std::min({a.askVolume, b.bidVolume / 2, c.askVolume}),
         a.askPrice - 2 * b.bidPrice + c.askPrice, &out->askVolume, &out->askPrice);
    out->lastPrice = a.lastPrice - 2 * b.lastPrice + c.lastPrice;
    return true;
}

}  // namespace TALVOAPI
