// The md front's combined-market-data lines: the check answer (1010), which adds or removes a
// group and answers through the subscription callbacks, and the leg quote (1018), which feeds
// the processor or reports a front without combined market data. Dispatch task only.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/ErrorCatalogue.h"
#include "mdapi/custom/Combination.h"
#include "mdapi/custom/CustomMdProc.h"
#include "mdapi/custom/LegQuoteLine.h"
#include "mdapi/global/TALVOGlobal.h"
#include "mdapi/log/MdLog.h"
#include "mdapi/processing/MdAnswerHandlers.h"
#include "public/protocol/CustomMdLayouts.h"
#include "public/wire/LayoutCodec.h"
#include "talvo/TALVOMdApi.h"

namespace TALVOAPI {

namespace {

// Only kCustomSubscribe answers through OnRspSubMarketData; every other operation answers through
// OnRspUnSubMarketData.
void raise(MdSpi* spi, int operation, TALVOSpecificInstrumentField* record,
           TALVOErrorRtnField* error) {
    if (operation == kCustomSubscribe) {
        spi->OnRspSubMarketData(record, error);
    } else {
        spi->OnRspUnSubMarketData(record, error);
    }
}

// The name is cut to the answer record's width.
void copyName(char* out, size_t cap, const char* name) {
    // strnlen stops at cap - 1, so the copy always leaves room for the terminator; cap must be at
    // least 1.
    const size_t n = ::strnlen(name, cap - 1);
    std::memcpy(out, name, n);
    out[n] = '\0';
}

void accepted(TALVOGlobal* global, MdSpi* spi, const CustomCheckAnswerLine& answer,
              const std::vector<std::string>& legs) {
    // Without a running processor an accepted answer reaches the program through no callback.
    CustomMdProc* processor = global->customProcessor();
    if (processor == nullptr) return;
    // A group needs two or three named legs; anything else names no combination.
    if ((legs.size() != 2 && legs.size() != 3) || legs[0].empty() || legs[1].empty() ||
        (legs.size() == 3 && legs[2].empty())) {
        MD_LOG(global, 5, "RspCustomCheck: no combination in the legs [%s]", answer.legs);
        return;
    }
    TALVOSpecificInstrumentField record;
    std::memset(&record, 0, sizeof record);
    record.lRequestID = answer.requestID;
    con_group group;
    char name[kCombinedNameSize];
    // Both the group and the name sent back in the record come from the processor's
    // ParseInstruments.
    processor->ParseInstruments(name, group, legs);
    copyName(record.instrumentID, sizeof record.instrumentID, name);
    if (answer.operation == kCustomSubscribe) {
        processor->add_group(group);
        spi->OnRspSubMarketData(&record, nullptr);
        return;
    }
    // Only a result of 1 answers without an error; any other result gives NO_SUBED_CONT with the
    // combined name in its text.
    if (processor->remove_group(group) == 1) {
        spi->OnRspUnSubMarketData(&record, nullptr);
        return;
    }
    TALVOErrorRtnField error;
    std::memset(&error, 0, sizeof error);
    error.requestID = answer.requestID;
    error.nErrorID = NO_SUBED_CONT.code;
    FormatCatalogueText(error.errorMsg, sizeof error.errorMsg, NO_SUBED_CONT, name);
    spi->OnRspUnSubMarketData(&record, &error);
}

// The answer names the refused combination, so a request of several can tell which one.
void rejected(MdSpi* spi, const CustomCheckAnswerLine& answer,
              const std::vector<std::string>& legs) {
    TALVOSpecificInstrumentField record;
    TALVOErrorRtnField error;
    std::memset(&record, 0, sizeof record);
    std::memset(&error, 0, sizeof error);
    record.lRequestID = error.requestID = answer.requestID;
    // The name is built by CombinedName, not by the processor, so a refusal is answered whether or
    // not a processor runs, cut to the record's width.
    CombinedName(record.instrumentID, sizeof record.instrumentID, legs);
    error.nErrorID = INVAL_CONTRACT.code;
    std::snprintf(error.errorMsg, sizeof error.errorMsg, "%s", INVAL_CONTRACT.text());
    raise(spi, answer.operation, &record, &error);
}

}  // namespace

void RspCustomCheck(TALVOGlobal* global, MdSpi* spi, const MdLine& line) {
    // Lines with fewer than five fields are dropped before decoding, with no answer.
    if (line.fieldCount() < 5) return;
    CustomCheckAnswerLine answer;
    DecodeLine(kCustomCheckAnswerLayout, line.text, line.length, &answer);
    // Any other operation value is ignored, so raise only ever sees subscribe or unsubscribe.
    if (answer.operation != kCustomSubscribe && answer.operation != kCustomUnsubscribe) return;
    const std::vector<std::string> legs = SplitLegList(answer.legs);
    // A verdict that is neither accepted nor rejected gets no answer.
    if (answer.verdict == kCustomAccepted) {
        accepted(global, spi, answer, legs);
    } else if (answer.verdict == kCustomRejected) {
        rejected(spi, answer, legs);
    }
}

void RtnCustomLegQuote(TALVOGlobal* global, MdSpi* spi, const MdLine& line) {
    custom_md quote;
    long requestID = 0;
    switch (DecodeLegQuoteLine(line.text, line.length, &quote, &requestID)) {
        // A short line is read as a front without combined market data and reported through
        // OnRtnErrorMsg with the decoded request ID.
        case LegQuoteResult::kShort: {
            TALVOErrorRtnField error;
            std::memset(&error, 0, sizeof error);
            error.requestID = requestID;
            error.nErrorID = NOT_SUPPORT_CUSTMD.code;
            std::snprintf(error.errorMsg, sizeof error.errorMsg, "%s", NOT_SUPPORT_CUSTMD.text());
            spi->OnRtnErrorMsg(&error);
            return;
        }
        case LegQuoteResult::kMalformed:
            // A malformed line is only logged; the program hears nothing.
            MD_LOG(global, 5, "RtnCustomLegQuote: fewer than five values, line dropped");
            return;
        case LegQuoteResult::kQuote:
            break;
    }
    CustomMdProc* processor = global->customProcessor();
    // Quotes that arrive while no processor runs are dropped.
    if (processor != nullptr) processor->feed(quote);
}

}  // namespace TALVOAPI
