// Subscription answers: market data subscribed (1011, 1013), unsubscribed (1012), refused
// (1016, 1017), quote-request subscriptions (1120, 1130) and the quote-request notice (120).
// The front's lines and the library's local answers arrive here alike. Dispatch task only.
#include <cstdio>
#include <cstring>

#include "common/ErrorCatalogue.h"
#include "mdapi/custom/CustomMdHooks.h"
#include "mdapi/global/TALVOGlobal.h"
#include "mdapi/processing/MdAnswerHandlers.h"
#include "mdapi/subscriptions/SubscriptionNames.h"
#include "public/protocol/ErrorLayouts.h"
#include "public/protocol/MessageCodes.h"
#include "public/protocol/QuoteRequestLayouts.h"
#include "public/protocol/SubscriptionLayouts.h"
#include "public/wire/ErrorLine.h"
#include "public/wire/FieldScanner.h"
#include "public/wire/LayoutCodec.h"
#include "talvo/TALVOMdApi.h"

namespace TALVOAPI {

namespace {

// The answer record of 1011/1012/1013 and its flag field.
TALVOSpecificInstrumentField decodeSubscriptionAnswer(const MdLine& line, int* notSubscribed) {
    MdSubscriptionAnswerLine answer;
    DecodeLine(kSubscriptionAnswerLayout, line.text, line.length, &answer);
    TALVOSpecificInstrumentField record;
    std::memset(&record, 0, sizeof record);
    record.lRequestID = answer.requestID;
    std::memcpy(record.instrumentID, answer.instrumentID, sizeof record.instrumentID);
    std::memcpy(record.exchangeID, answer.exchangeID, sizeof record.exchangeID);
    record.instrumentType = answer.instrumentType;
    *notSubscribed = answer.notSubscribed;
    return record;
}

void raiseSubscription(MdSpi* spi, bool subscribe, TALVOSpecificInstrumentField* record,
                       TALVOErrorRtnField* error) {
    if (subscribe) {
        spi->OnRspSubMarketData(record, error);
    } else {
        spi->OnRspUnSubMarketData(record, error);
    }
}

// 1016/1017: an empty request, or one callback per instrument the front did not know.
void refusedSubscription(MdSpi* spi, const MdLine& line, bool subscribe) {
    TALVOSpecificInstrumentField record;
    TALVOErrorRtnField error;
    std::memset(&record, 0, sizeof record);
    std::memset(&error, 0, sizeof error);
    FieldScanner scanner(line.text, line.length);
    FieldView field;
    scanner.Skip(1);
    if (line.fieldCount() <= 2) {
        record.lRequestID = scanner.Next(&field) ? FieldToLong(field) : -1;
        error.nErrorID = EMPTY_CONTRACT.code;
        std::snprintf(error.errorMsg, sizeof error.errorMsg, "%s", EMPTY_CONTRACT.text());
        raiseSubscription(spi, subscribe, &record, &error);
        return;
    }
    scanner.Next(&field);
    record.lRequestID = error.requestID = FieldToLong(field);
    error.nErrorID = INVAL_CONTRACT.code;
    while (scanner.Next(&field)) {
        std::memset(record.instrumentID, 0, sizeof record.instrumentID);
        std::memset(error.errorMsg, 0, sizeof error.errorMsg);
        FieldToText(field, record.instrumentID, sizeof record.instrumentID);
        FormatCatalogueFormat(error.errorMsg, sizeof error.errorMsg, "%s: %s",
                              INVAL_CONTRACT.text(),
                              record.instrumentID);  // cut to the message's width
        raiseSubscription(spi, subscribe, &record, &error);
    }
}

// 1120/1130: an error line, or the answer for one instrument.
void quoteSubscriptionAnswer(MdSpi* spi, const MdLine& line, bool subscribe) {
    TALVOSpecificInstrumentField record;
    std::memset(&record, 0, sizeof record);
    TALVOErrorRtnField error;
    TALVOErrorRtnField* reported = nullptr;
    if (IsErrorLine(line.text, line.length)) {
        DecodeLine(kErrorLayout, line.text, line.length, &error);
        reported = &error;
    } else {
        DecodeLine(kQuoteSubscriptionAnswerLayout, line.text, line.length, &record);
    }
    if (subscribe) {
        spi->OnRspSubForQuoteRsp(&record, reported);
    } else {
        spi->OnRspUnSubForQuoteRsp(&record, reported);
    }
}

// In the broadcast and multicast modes the subscription operations change the
// filter themselves, at once and in call order; their local answers arrive
// later on the dispatch thread and must not apply an older request over a newer
// one (a late "*" answer would subscribe everything again after an unsubscribe).
bool ownsFilterThroughAnswers(const TALVOGlobal* global) {
    const int mode = global->mode();
    return mode != kModeUdpBroadcast && mode != kModeUdpMulticast;
}

}  // namespace

void RspSubMarketData(TALVOGlobal* global, MdSpi* spi, const MdLine& line) {
    if (line.fieldCount() < 5) return;
    int notSubscribed = 0;
    TALVOSpecificInstrumentField record = decodeSubscriptionAnswer(line, &notSubscribed);
    if (ownsFilterThroughAnswers(global) && std::strcmp(record.instrumentID, "*") == 0) {
        global->filter().subscribeEverything();
    }
    spi->OnRspSubMarketData(&record, nullptr);
}

void RspUnSubMarketData(TALVOGlobal* global, MdSpi* spi, const MdLine& line) {
    if (line.fieldCount() < 6) return;
    int notSubscribed = 0;
    TALVOSpecificInstrumentField record = decodeSubscriptionAnswer(line, &notSubscribed);
    const bool wildcard = IsWildcharContract(record.instrumentID);
    if (wildcard || notSubscribed != 1) {
        // A successful wildcard ends what it names: everything for "*", else its exchange's bit.
        if (!ownsFilterThroughAnswers(global)) {
            // The operation already changed the local filter.
        } else if (std::strcmp(record.instrumentID, "*") == 0) {
            global->filter().dropEverything();
        } else if (wildcard) {
            global->filter().dropExchange(record.instrumentID);
        }
        spi->OnRspUnSubMarketData(&record, nullptr);
        if (wildcard) RemoveAllCustomGroups(global);
        return;
    }
    TALVOErrorRtnField error;
    std::memset(&error, 0, sizeof error);
    error.requestID = record.lRequestID;
    error.nErrorID = NO_SUBED_CONT.code;
    FormatCatalogueText(error.errorMsg, sizeof error.errorMsg, NO_SUBED_CONT, record.instrumentID);
    spi->OnRspUnSubMarketData(&record, &error);
}

void RspSubMarketDataFailed(TALVOGlobal*, MdSpi* spi, const MdLine& line) {
    refusedSubscription(spi, line, true);
}

void RspUnSubMarketDataFailed(TALVOGlobal*, MdSpi* spi, const MdLine& line) {
    refusedSubscription(spi, line, false);
}

void RspSubForQuoteRsp(TALVOGlobal*, MdSpi* spi, const MdLine& line) {
    quoteSubscriptionAnswer(spi, line, true);
}

void RspUnSubForQuoteRsp(TALVOGlobal*, MdSpi* spi, const MdLine& line) {
    quoteSubscriptionAnswer(spi, line, false);
}

void RtnForQuoteRsp(TALVOGlobal*, MdSpi* spi, const MdLine& line) {
    TALVOQuoteSubscribeRtnField notice;
    DecodeLine(kQuoteSubscribeLayout, line.text, line.length, &notice);
    spi->OnRtnForQuoteRsp(&notice);
}

}  // namespace TALVOAPI
