// Classification of subscription entries (see SubscriptionNames.h).
#include "mdapi/subscriptions/SubscriptionNames.h"

#include <cstring>

namespace TALVOAPI {

namespace {

struct ExchangeBit {
    const char* name;
    int bit;
};

// Each exchange gets a distinct power of two above 1, so bits combine with OR and bit 1 stays free
// for "*".
constexpr ExchangeBit kExchangeBits[] = {
    {"DCE", 2}, {"SHFE", 4}, {"CFFEX", 8}, {"CZCE", 16}, {"INE", 32},
};

}  // namespace

int APIJysToSubFlag(const char* exchange) {
    if (exchange == nullptr) return 0;
    for (const ExchangeBit& e : kExchangeBits) {
        // A whole-string, case-sensitive comparison: "dce" or "DCE " give 0.
        if (std::strcmp(exchange, e.name) == 0) return e.bit;
    }
    return 0;
}

bool IsWildcharContract(const char* entry) {
    if (entry == nullptr) return false;
    // The wildcards are "*" and exactly the names in the exchange table.
    return std::strcmp(entry, "*") == 0 || APIJysToSubFlag(entry) != 0;
}

int GetInstrumentType(const char* instrumentID) {
    if (instrumentID == nullptr || instrumentID[0] == '\0') return -1;
    // E.g. "ab123" (five characters) gives 0, as does any ID with a blank; "abcd1234" gives 1.
    if (std::strlen(instrumentID) < 8 || std::strchr(instrumentID, ' ') != nullptr) return 0;
    return 1;
}

}  // namespace TALVOAPI
