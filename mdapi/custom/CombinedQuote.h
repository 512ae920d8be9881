// The combined quote of a spread (first leg minus second) or a butterfly (first leg minus
// twice the second plus the third), computed from the latest quotes of its legs.
// Pure functions; the processor calls them under its group mutex.
#pragma once

#include "mdapi/custom/CustomMdTypes.h"
#include "talvo/TALVOApiStruct.h"

namespace TALVOAPI {

// A leg counts once it has quoted (its instrument ID is not empty).
inline bool HasQuoted(const custom_md& leg) { return leg.instrumentID[0] != '\0'; }

// Both fill *out and return true when every leg has quoted; false (and *out untouched)
// otherwise. A side (bid or ask) whose volume would not be positive is reported as price 0
// and volume 0. Volumes above the record's int range are reported as its largest value.
bool ComputeSpread(const custom_md& a, const custom_md& b, TALVOCustomMarketDataField* out);
bool ComputeButterfly(const custom_md& a, const custom_md& b, const custom_md& c,
                      TALVOCustomMarketDataField* out);

}  // namespace TALVOAPI
