// The md front's answer lines besides market data, each described once: the dispatch task
// decodes them, the simulator encodes its answers from them. Constant data; any thread.
// The wire records here are the lines' own shapes, not API records.
#pragma once

#include "public/wire/LayoutCodec.h"
#include "public/wire/MessageLayout.h"
#include "talvo/TALVOApiStruct.h"

namespace TALVOAPI {

// 1002 check-connect answer: key|kind|lowest API version|front version|trading day|4 more.
struct MdCheckAnswerLine {
    char key[64];
    char frontKind[32];
    int minApiVersion;
    int frontVersion;
    char tradingDay[16];
};
constexpr auto kCheckAnswerLayout = MakeLayout<MdCheckAnswerLine>(
    TALVO_FIELD(MdCheckAnswerLine, key), TALVO_FIELD(MdCheckAnswerLine, frontKind),
    TALVO_FIELD(MdCheckAnswerLine, minApiVersion), TALVO_FIELD(MdCheckAnswerLine, frontVersion),
    TALVO_FIELD(MdCheckAnswerLine, tradingDay), TALVO_SKIP, TALVO_SKIP, TALVO_SKIP, TALVO_SKIP);

// 1055 login and 1056 logout answers: request ID|account|result (0 = success).
struct MdSessionAnswerLine {
    long requestID;
    char accountID[13];
    int result;
};
constexpr auto kSessionAnswerLayout = MakeLayout<MdSessionAnswerLine>(
    TALVO_FIELD(MdSessionAnswerLine, requestID), TALVO_FIELD(MdSessionAnswerLine, accountID),
    TALVO_FIELD(MdSessionAnswerLine, result));

// 1003 with a request ID: the answer to a trading-day request.
constexpr auto kTradingDayAnswerLayout = MakeLayout<TALVOTradingDayRtnField>(
    TALVO_FIELD(TALVOTradingDayRtnField, lRequestID), TALVO_FIELD(TALVOTradingDayRtnField, date));

// 1003 with one field: the front announcing the trading day.
struct MdTradingDayPushLine {
    char tradingDay[16];
};
constexpr auto kTradingDayPushLayout =
    MakeLayout<MdTradingDayPushLine>(TALVO_FIELD(MdTradingDayPushLine, tradingDay));

// 1028 error return: request ID|code|message.
struct MdErrorLine {
    long requestID;
    int code;
    char message[64];
};
constexpr auto kErrorLineLayout =
    MakeLayout<MdErrorLine>(TALVO_FIELD(MdErrorLine, requestID), TALVO_FIELD(MdErrorLine, code),
                            TALVO_FIELD(MdErrorLine, message));

// 1008 (generated locally): reason.
struct MdDisconnectLine {
    int reason;
};
constexpr auto kDisconnectLayout =
    MakeLayout<MdDisconnectLine>(TALVO_FIELD(MdDisconnectLine, reason));

}  // namespace TALVOAPI
