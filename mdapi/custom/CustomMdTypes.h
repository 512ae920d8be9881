// The combined-market-data processor's plain records: a group of legs (a subscribed combined
// instrument) and one leg quote. Value types; copied into and out of the processor's ring and
// tables under their mutexes.
#pragma once

namespace TALVOAPI {

// Leg identifiers of one combined instrument; `thirdLeg` is -1 for a spread.
struct con_group {
    long firstLeg = -1;
    long secondLeg = -1;
    long thirdLeg = -1;

    bool operator==(const con_group& o) const {
        return firstLeg == o.firstLeg && secondLeg == o.secondLeg && thirdLeg == o.thirdLeg;
    }
    bool hasLeg(long id) const { return firstLeg == id || secondLeg == id || thirdLeg == id; }
    bool isButterfly() const { return thirdLeg != -1; }
};

// One leg quote. `conId` -1 marks an empty entry (also the processor's wake-up marker); an
// empty `instrumentID` marks a leg that has not quoted (yet).
struct custom_md {
    char instrumentID[257];
    char exchangeID[257];
    long bidVolume;
    long askVolume;
    double bidPrice;
    double askPrice;
    double lastPrice;
    long conId;
};

constexpr long kEmptyLeg = -1;
// A ring entry that tells the processor to forget every leg's latest quote (logout, lost
// connection): queued behind the quotes it makes stale.
constexpr long kForgetLegQuotes = -2;

inline custom_md EmptyLegQuote(long conId = kEmptyLeg) {
    custom_md quote{};
    quote.conId = conId;
    return quote;
}

}  // namespace TALVOAPI
