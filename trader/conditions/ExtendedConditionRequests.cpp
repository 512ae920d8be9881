// The extended condition orders of CTALVOTraderApiEx: trade-triggered (1322), stop
// profit/loss (1323) and arbitrage (1324) orders and the modifications 1331-1334. Each checks
// its record, writes one line and returns; local refusals are answered as 1329 lines, so they
// reach the caller through OnRspExtInsertOrder. Any program thread.
#include <cstring>
#include <initializer_list>

#include "common/ErrorCatalogue.h"
#include "public/protocol/ConditionLayouts.h"
#include "public/protocol/MessageCodes.h"
#include "public/rate_control/CRateControl.h"
#include "talvo/TALVOTraderApiEx.h"
#include "trader/conditions/BoundedLineEncoder.h"
#include "trader/connection/SendOrder.h"
#include "trader/errors/LocalErrors.h"
#include "trader/orders/OrderErrorLines.h"
#include "trader/session/CSessionHandle.h"

using namespace TALVOAPI;

namespace {

constexpr int kExtInsertAnswerCode = trade_code::kExtInsertAnswer;
constexpr int kMatchTriggerCode = trade_code::kMatchTrigger;
constexpr int kProfitLossCode = trade_code::kProfitLoss;
constexpr int kArbitrageCode = trade_code::kArbitrage;
constexpr int kPricesTriggerModifyCode = trade_code::kPricesTriggerModify;
constexpr int kMatchTriggerModifyCode = trade_code::kMatchTriggerModify;
constexpr int kProfitLossModifyCode = trade_code::kProfitLossModify;
constexpr int kArbitrageModifyCode = trade_code::kArbitrageModify;
constexpr int kAccountWidth = 13;
constexpr int kTooLong = -2;
constexpr size_t kLineCapacity = 512;

// A caller's text member: its name, the array and its width.
struct Text {
    const char* name;
    const char* text;
    size_t width;
};
template <size_t W>
Text text(const char* name, const char (&member)[W]) {
    return Text{name, member, W};
}

enum class RateCheck { kOrderRate, kNone };

// The checks every extended request runs, in order: the order rate (unless exempt), the
// account ID, the texts that may not exceed their width less one (-2), then the texts that
// may not hold '|', CR or LF. The account and every instrument text are checked for those:
// the front reads them as fields, and one could name another account or instrument.
// Returns 0 when the request may be sent, else the result to return.
template <class R>
int checkExtended(CSessionHandle& s, R& req, RateCheck rate, std::initializer_list<Text> lengths,
                  std::initializer_list<Text> texts) {
    if (rate == RateCheck::kOrderRate && !s.rateRule().RateCtrlOrd()) {
        queueOrderError(s, kExtInsertAnswerCode, req.lRequestID, -1, req.accountID, FAST_RATE_ORD,
                        req.localOrderID, -1, "", 0, true);
        return FAST_RATE_ORD.code;
    }
    if (!AccountDisposs2(s, req.accountID, kAccountWidth, req.lRequestID, kExtInsertAnswerCode)) {
        return LONG_ACCNTID.code;
    }
    for (const Text& t : lengths) {
        if (::strnlen(t.text, t.width) >= t.width) return kTooLong;
    }
    const char* barred = HasBar(req.accountID) ? "accountID" : nullptr;
    for (const Text& t : texts) {
        if (barred == nullptr && HasBarWithin(t.text, t.width)) barred = t.name;
    }
    if (barred != nullptr) {
        DoErrorRsp(s, kExtInsertAnswerCode, -1, req.lRequestID, barred, req.accountID, "");
        return INVAL_FEILD.code;
    }
    return 0;
}

template <class L>
int encodeAndSend(CSessionHandle& s, const L& layout, int code, const typename L::Record& req,
                  std::initializer_list<long> trailer = {}) {
    char line[kLineCapacity] = {};
    const int len = EncodeBoundedLine(layout, code, req, line, sizeof line, trailer);
    return len > 0 ? send_order(s, line, static_cast<size_t>(len)) : -1;
}

}  // namespace

int CTALVOTraderApiEx::ReqPricesTriggerModify(TALVOPricesTriggerModifyField* req) {
    if (req == nullptr) return UNKNOWN_ERR.code;
    // validate is checked but not sent.
    const Text validate = text("validate", req->validate);
    if (int rv = checkExtended(*session_, *req, RateCheck::kOrderRate, {validate}, {validate}))
        return rv;
    return encodeAndSend(*session_, kPricesTriggerModifyLayout, kPricesTriggerModifyCode, *req);
}

int CTALVOTraderApiEx::ReqMatchTrigger(TALVOMatchTriggerField* req) {
    if (req == nullptr) return UNKNOWN_ERR.code;
    const Text instrument = text("instrumentID", req->instrumentID);
    const Text trigger = text("trigInstrumentID", req->trigInstrumentID);
    if (int rv = checkExtended(*session_, *req, RateCheck::kOrderRate, {instrument, trigger},
                               {instrument, trigger}))
        return rv;
    return encodeAndSend(*session_, kMatchTriggerLayout, kMatchTriggerCode, *req, {0, -1});
}

int CTALVOTraderApiEx::ReqMatchTriggerModify(TALVOMatchTriggerModifyField* req) {
    if (req == nullptr) return UNKNOWN_ERR.code;
    const Text trigger = text("trigInstrumentID", req->trigInstrumentID);
    if (int rv = checkExtended(*session_, *req, RateCheck::kOrderRate, {trigger}, {trigger}))
        return rv;
    return encodeAndSend(*session_, kMatchTriggerModifyLayout, kMatchTriggerModifyCode, *req);
}

int CTALVOTraderApiEx::ReqProfitLoss(TALVOProfitLossField* req) {
    if (req == nullptr) return UNKNOWN_ERR.code;
    const Text instrument = text("instrumentID", req->instrumentID);
    const Text validate = text("validate", req->validate);
    if (int rv = checkExtended(*session_, *req, RateCheck::kOrderRate, {instrument, validate},
                               {instrument, validate}))
        return rv;
    return encodeAndSend(*session_, kProfitLossLayout, kProfitLossCode, *req, {0, -1});
}

int CTALVOTraderApiEx::ReqProfitLossModify(TALVOProfitLossModifyField* req) {
    if (req == nullptr) return UNKNOWN_ERR.code;
    if (int rv = checkExtended(*session_, *req, RateCheck::kOrderRate, {}, {})) return rv;
    return encodeAndSend(*session_, kProfitLossModifyLayout, kProfitLossModifyCode, *req);
}

// Sent whatever the order rate: the front does not count arbitrage orders. Its texts have no
// length limit of their own; each is sent up to its width less one.
int CTALVOTraderApiEx::ReqArbitrage(TALVOArbitrageField* req) {
    if (req == nullptr) return UNKNOWN_ERR.code;
    if (int rv = checkExtended(
            *session_, *req, RateCheck::kNone, {},
            {text("instrumentID", req->instrumentID), text("reservedText1", req->reservedText1),
             text("reservedText2", req->reservedText2)}))
        return rv;
    return encodeAndSend(*session_, kArbitrageLayout, kArbitrageCode, *req);
}

int CTALVOTraderApiEx::ReqArbitrageModify(TALVOArbitrageModifyField* req) {
    if (req == nullptr) return UNKNOWN_ERR.code;
    if (int rv = checkExtended(*session_, *req, RateCheck::kOrderRate, {}, {})) return rv;
    return encodeAndSend(*session_, kArbitrageModifyLayout, kArbitrageModifyCode, *req);
}
