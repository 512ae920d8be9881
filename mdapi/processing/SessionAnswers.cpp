// Answers about the connection itself: heartbeat (1000), check-connect (1002), trading day
// (1003), disconnection (1008) and the error return (1028). Dispatch task only.
#include <apr_time.h>

#include <cstdio>
#include <cstring>

#include "common/EncryptOpt.h"
#include "common/ErrorCatalogue.h"
#include "mdapi/custom/CustomMdHooks.h"
#include "mdapi/global/TALVOGlobal.h"
#include "mdapi/processing/MdAnswerHandlers.h"
#include "public/protocol/MdAnswerLayouts.h"
#include "talvo/TALVOMdApi.h"

namespace TALVOAPI {

namespace {

// snprintf with "%s" copies as much as fits and NUL-terminates within cap.
void copyText(char* out, size_t cap, const char* text) { std::snprintf(out, cap, "%s", text); }

}  // namespace

// A heartbeat only wakes the link's monitor; no callback is raised.
void RspHeartbeat(TALVOGlobal* global, MdSpi*, const MdLine&) { global->link().wakeMonitor(); }

void RspCheckConnect(TALVOGlobal* global, MdSpi* spi, const MdLine& line) {
    TALVOErrorRtnField err;
    std::memset(&err, 0, sizeof err);
    // -1 stays when the line has fewer than five fields, so a short answer reaches OnRtnErrorMsg
    // with that ID.
    err.nErrorID = -1;
    int passed = 0;
    if (line.fieldCount() >= 5) {
        MdCheckAnswerLine answer;
        DecodeLine(kCheckAnswerLayout, line.text, line.length, &answer);
        // Checks run in order and the first failure decides: the front kind must contain "MD", the
        // front's minimum API version must not exceed this library's, and the front's own version
        // must not be below it.
        if (std::strstr(answer.frontKind, "MD") == nullptr) {
            err.nErrorID = INVAL_MD_FRONT.code;
            copyText(err.errorMsg, sizeof err.errorMsg, INVAL_MD_FRONT.text());
        } else if (answer.minApiVersion > kMdApiVersion) {
            err.nErrorID = LOW_API.code;
            std::snprintf(err.errorMsg, sizeof err.errorMsg, "%s v%d", LOW_API.text(),
                          kMdApiVersion);
        } else if (answer.frontVersion < kMdApiVersion) {
            err.nErrorID = LOW_FRONT.code;
            FormatCatalogueText(err.errorMsg, sizeof err.errorMsg, LOW_FRONT, answer.frontVersion);
        } else {
            // The session key is derived from the key field with a length of 16 and stored before
            // the check is reported as passed.
            global->setSessionKey(CEncryptOpt::MykeyDisposs(answer.key, 16).c_str());
            passed = 1;
            err.nErrorID = 0;
            // The trading day is only taken from an answer of at least ten fields.
            if (line.fieldCount() >= 10) {
                global->setTradingDay(answer.tradingDay);
            }
        }
    }
    // apr_sleep takes microseconds, so this pauses one millisecond before the link learns the
    // result.
    apr_sleep(1000);
    // The link is told whether the check passed before the callback runs.
    global->link().checkAnswered(passed == 1);
    // Success raises OnFrontConnected; any failure, including the -1 of a short line, raises
    // OnRtnErrorMsg instead.
    if (err.nErrorID == 0) {
        spi->OnFrontConnected();
    } else {
        spi->OnRtnErrorMsg(&err);
    }
}

void RspTradingDay(TALVOGlobal* global, MdSpi* spi, const MdLine& line) {
    // Three or more fields answer a request and raise OnRspTradingDay; exactly two are a pushed
    // day stored without a callback; fewer are ignored.
    if (line.fieldCount() >= 3) {
        TALVOTradingDayRtnField rsp;
        DecodeLine(kTradingDayAnswerLayout, line.text, line.length, &rsp);
        spi->OnRspTradingDay(&rsp);
    } else if (line.fieldCount() == 2) {
        MdTradingDayPushLine push;
        DecodeLine(kTradingDayPushLayout, line.text, line.length, &push);
        global->setTradingDay(push.tradingDay);
    }
}

void RtnDisconnected(TALVOGlobal* global, MdSpi* spi, const MdLine& line) {
    // A line of fewer than two fields is ignored.
    if (line.fieldCount() < 2) return;
    MdDisconnectLine lost;
    DecodeLine(kDisconnectLayout, line.text, line.length, &lost);
    spi->OnFrontDisconnected(lost.reason);
    ResetCustomMd(global);  // leg quotes from before the loss must not price later quotes
    // The monitor is woken only after the program has been told of the loss.
    global->link().wakeMonitor();
}

void RtnErrorMsg(TALVOGlobal*, MdSpi* spi, const MdLine& line) {
    TALVOErrorRtnField err;
    std::memset(&err, 0, sizeof err);
    if (line.fieldCount() >= 4) {
        MdErrorLine decoded;
        DecodeLine(kErrorLineLayout, line.text, line.length, &decoded);
        err.requestID = decoded.requestID;
        err.nErrorID = decoded.code;
        std::memcpy(err.errorMsg, decoded.message, sizeof err.errorMsg);
    } else {
        // With fewer than four fields no request ID is known and the generic unknown error is
        // reported.
        err.nErrorID = UNKNOWN_ERR.code;
        copyText(err.errorMsg, sizeof err.errorMsg, UNKNOWN_ERR.text());
    }
    spi->OnRtnErrorMsg(&err);
}

}  // namespace TALVOAPI
