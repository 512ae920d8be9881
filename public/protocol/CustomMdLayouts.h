// The combined-market-data lines described once: the check request and its answer (1010) and
// the leg quote (1018). The md library decodes the answers and the leg quotes, the simulator
// decodes the requests and encodes its answers from the same layouts. Constant data; any thread.
#pragma once

#include "public/wire/MessageLayout.h"

namespace TALVOAPI {

// The legs of a combination travel in one field, separated by ",".
constexpr char kLegSeparator = ',';
constexpr int kCustomSubscribe = 0;
constexpr int kCustomUnsubscribe = 1;
constexpr int kCustomAccepted = 0;
constexpr int kCustomRejected = 1;

// 1010 request: request ID|operation (0 subscribe, 1 unsubscribe)|leg,leg[,leg].
struct CustomCheckRequestLine {
    long requestID;
    int operation;
    char legs[800];
};
constexpr auto kCustomCheckRequestLayout = MakeLayout<CustomCheckRequestLine>(
    TALVO_FIELD(CustomCheckRequestLine, requestID), TALVO_FIELD(CustomCheckRequestLine, operation),
    TALVO_FIELD(CustomCheckRequestLine, legs));

// 1010 answer: request ID|verdict (0 accepted, 1 rejected)|operation|leg,leg[,leg].
struct CustomCheckAnswerLine {
    long requestID;
    int verdict;
    int operation;
    char legs[800];
};
constexpr auto kCustomCheckAnswerLayout = MakeLayout<CustomCheckAnswerLine>(
    TALVO_FIELD(CustomCheckAnswerLine, requestID), TALVO_FIELD(CustomCheckAnswerLine, verdict),
    TALVO_FIELD(CustomCheckAnswerLine, operation), TALVO_FIELD(CustomCheckAnswerLine, legs));

// 1018 leg quote: request ID|instrument|exchange|(not used)|bid,bid volume,ask,ask volume,last.
// A front without combined market data sends fewer than six fields.
struct LegQuoteWireLine {
    long requestID;
    char instrumentID[257];
    char exchangeID[257];
    char values[256];
};
constexpr auto kLegQuoteLayout = MakeLayout<LegQuoteWireLine>(
    TALVO_FIELD(LegQuoteWireLine, requestID), TALVO_FIELD(LegQuoteWireLine, instrumentID),
    TALVO_FIELD(LegQuoteWireLine, exchangeID), TALVO_SKIP, TALVO_FIELD(LegQuoteWireLine, values));
constexpr size_t kLegQuoteMinFields = 6;  // the code and five more
constexpr size_t kLegQuoteValues = 5;

}  // namespace TALVOAPI
