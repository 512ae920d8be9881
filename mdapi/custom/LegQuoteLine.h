// Decoding of the front's leg-quote line (1018) into a leg quote, with no socket and no
// processor in it: the dispatch task calls it for every 1018 line, the fuzz target on any
// bytes. Pure function; any thread; allocates nothing.
#pragma once

#include <cstddef>

#include "mdapi/custom/CustomMdTypes.h"

namespace TALVOAPI {

enum class LegQuoteResult {
    kQuote,      // *quote holds the leg quote (its conId is kEmptyLeg: the caller looks it up)
    kShort,      // fewer than six fields: the front has no combined market data
    kMalformed,  // six fields or more but fewer than five values: nothing to keep
};

// line: one 1018 line without "\r\n", NUL-terminated at line[length]. *requestID gets field 1
// (0 when absent) in every case.
LegQuoteResult DecodeLegQuoteLine(const char* line, size_t length, custom_md* quote,
                                  long* requestID);

}  // namespace TALVOAPI
