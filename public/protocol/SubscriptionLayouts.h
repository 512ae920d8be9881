// The md front's subscription answers, described once: the dispatch task decodes them, the
// simulator encodes its answers from them. Constant data; any thread.
#pragma once

#include "public/wire/MessageLayout.h"
#include "talvo/TALVOApiStruct.h"

namespace TALVOAPI {

// 1011/1013 (subscribed), 1012 (unsubscribed): request|instrument|exchange|type|flag, where
// the flag of 1012 is 1 when the front had no such subscription (the library's own local
// answers carry -1 there).
struct MdSubscriptionAnswerLine {
    long requestID;
    char instrumentID[64];
    char exchangeID[8];
    int instrumentType;
    int notSubscribed;
};
constexpr auto kSubscriptionAnswerLayout =
    MakeLayout<MdSubscriptionAnswerLine>(TALVO_FIELD(MdSubscriptionAnswerLine, requestID),
                                         TALVO_FIELD(MdSubscriptionAnswerLine, instrumentID),
                                         TALVO_FIELD(MdSubscriptionAnswerLine, exchangeID),
                                         TALVO_FIELD(MdSubscriptionAnswerLine, instrumentType),
                                         TALVO_FIELD(MdSubscriptionAnswerLine, notSubscribed));

// 1120/1130 (quote-request subscription answers): request|instrument|exchange|type.
constexpr auto kQuoteSubscriptionAnswerLayout = MakeLayout<TALVOSpecificInstrumentField>(
    TALVO_FIELD(TALVOSpecificInstrumentField, lRequestID),
    TALVO_FIELD(TALVOSpecificInstrumentField, instrumentID),
    TALVO_FIELD(TALVOSpecificInstrumentField, exchangeID),
    TALVO_FIELD(TALVOSpecificInstrumentField, instrumentType));

}  // namespace TALVOAPI
