// Wire layouts of the quote-request messages: the request and its answer (1221), the return of
// the caller's own request (223) and a market quote request for market makers
// (120). The simulators encode their lines with the same layouts.
#pragma once

#include "public/wire/MessageLayout.h"
#include "talvo/TALVOApiStruct.h"

namespace TALVOAPI {

// The request 1221: request number, account, instrument.
inline constexpr auto kForQuoteRequestLayout = MakeLayout<TALVOForQuoteField>(
    TALVO_FIELD(TALVOForQuoteField, lRequestID), TALVO_FIELD(TALVOForQuoteField, accountID),
    TALVO_FIELD(TALVOForQuoteField, instrumentID));

inline constexpr auto kForQuoteAnswerLayout =
    MakeLayout<TALVOForQuoteRspField>(TALVO_FIELD(TALVOForQuoteRspField, lRequestID),
                                      TALVO_FIELD(TALVOForQuoteRspField, reservedLong1),
                                      TALVO_FIELD(TALVOForQuoteRspField, accountID));

inline constexpr auto kForQuoteReturnLayout =
    MakeLayout<TALVOForQuoteRtnField>(TALVO_FIELD(TALVOForQuoteRtnField, reservedLong1),
                                      TALVO_FIELD(TALVOForQuoteRtnField, reservedLong2),
                                      TALVO_FIELD(TALVOForQuoteRtnField, instrumentID),
                                      TALVO_FIELD(TALVOForQuoteRtnField, exchangeID),
                                      TALVO_FIELD(TALVOForQuoteRtnField, reservedText1),
                                      TALVO_FIELD(TALVOForQuoteRtnField, reservedShort1));

// Also the dump of the record: the members in their own order.
inline constexpr auto kQuoteSubscribeLayout =
    MakeLayout<TALVOQuoteSubscribeRtnField>(TALVO_FIELD(TALVOQuoteSubscribeRtnField, quoteID),
                                            TALVO_FIELD(TALVOQuoteSubscribeRtnField, exchangeID),
                                            TALVO_FIELD(TALVOQuoteSubscribeRtnField, instrumentID),
                                            TALVO_FIELD(TALVOQuoteSubscribeRtnField, source),
                                            TALVO_FIELD(TALVOQuoteSubscribeRtnField, quoteTime));

}  // namespace TALVOAPI
