// Settlement bills (confirmation, query, query of past confirmations) and the trading
// notice query. Any program thread; the answers arrive on the callback thread
// (AccountServiceHandlers.cpp).
#include <cstdio>
#include <cstring>

#include "common/ErrorCatalogue.h"
#include "public/protocol/MessageCodes.h"
#include "public/rate_control/CRateControl.h"
#include "talvo/TALVOTraderApiEx.h"
#include "trader/accounts/AccountRequestSupport.h"
#include "trader/connection/SendOrder.h"
#include "trader/errors/LocalErrors.h"
#include "trader/requests/QueryThrottle.h"
#include "trader/requests/QueryThrottleState.h"
#include "trader/session/CSessionHandle.h"

using namespace TALVOAPI;

namespace {

// The confirmation borrows the bill query's throttle slot (see ReqBillConfirm), so both requests
// are timed against one shared record.
constexpr int kBillConfirmCode = trade_code::kBillConfirm;
constexpr int kQryBillCode = trade_code::kQryBill;
constexpr int kQryBillConfirmCode = trade_code::kQryBillConfirm;
constexpr int kQryTradingNoticeCode = trade_code::kQryTradingNotice;
// Width of the date member: 12 characters plus the terminator. A date with no NUL in its first 13
// bytes is refused with -2.
constexpr size_t kDateWidth = 13;

// The rate refusal of layout A, echoing the account as the caller gave it.
void queueRateRefusal(CSessionHandle& s, int code, long requestID, const char* account,
                      const CodeMsgPair& entry) {
    // Sized for the 13 bytes LineSafeText may copy plus the terminator.
    char echo[14];
    LineSafeText(account, 13, echo, sizeof echo);
    // The filler numbers are all -1; with %09d the last one prints as "-00000001". After the
    // catalogue text come an empty field and the "err" marker.
    queueLine(s, "%d|%ld|%d|%s|%d|%ld|%09d|%s|%s|err\r\n", code, requestID, -1, echo, entry.code,
              -1L, -1, entry.text(), "");
}

// The logged-in check with the account echoed safely.
bool loggedIn(CSessionHandle& s, const char* account, long requestID, int code) {
    char echo[14];
    LineSafeText(account, 13, echo, sizeof echo);
    // IsLogined gets the cleaned copy, not the caller's array, so its refusal line carries the
    // echoed text.
    return IsLogined(s, echo, requestID, -1, -1, "", code);
}

// "|" (or a line break) in the account, then in the date: a field error.
bool refuseBars(CSessionHandle& s, int code, long requestID, const char* account,
                const char* date) {
    if (HasBarN(account, 13)) {
        // The account is not echoed here because it is the field that holds the bar.
        DoErrorRsp(s, code, -1, requestID, "accountID", "", "");
        return true;
    }
    // Callers with no date member pass nullptr, and then only the account is checked.
    if (date != nullptr && HasBarN(date, kDateWidth)) {
        // The account has just passed its own bar check, so it can be echoed in this refusal.
        DoErrorRsp(s, code, -1, requestID, "date", account, "");
        return true;
    }
    return false;
}

}  // namespace

int CTALVOTraderApiEx::ReqBillConfirm(TALVOBillConfirmField* p) {
    CSessionHandle& s = *session_;
    // A null record returns -1 before anything is queued or sent.
    if (p == nullptr) return -1;
    // The confirmation is gated by the order rate rule, not the query rule.
    if (!s.rateRule().RateCtrlOrd()) {
        queueRateRefusal(s, kBillConfirmCode, p->lRequestID, p->accountID, FAST_RATE_ORD);
        return FAST_RATE_ORD.code;
    }
    if (!AccountDisposs2(s, p->accountID, 13, p->lRequestID, kBillConfirmCode)) {
        return LONG_ACCNTID.code;
    }
    // Returns -2 with nothing queued when the date fills all 13 bytes without a NUL.
    if (TextLength(p->date, kDateWidth) > 12) return -2;
    // Here the login check runs before the bar check. A request that fails both is refused as
    // NOT_LOGIN, while ReqQryBill would report INVAL_FEILD for it.
    if (!loggedIn(s, p->accountID, p->lRequestID, kBillConfirmCode)) return NOT_LOGIN.code;
    if (refuseBars(s, kBillConfirmCode, p->lRequestID, p->accountID, p->date)) {
        return INVAL_FEILD.code;
    }
    // Timed only when the account is the one stored by the last accepted query of the slot.
    const char* account = p->accountID;
    // The first lambda compares the account with the slot's stored key, up to the key's size. The
    // second stores the account, truncated to fit and NUL-terminated.
    if (IsKeyedQryLimit(
            s, throttle_->slot(trade_code::kQryBill), s.queryInterval(),
            {kBillConfirmCode, account, p->lRequestID, -1, -1, ""},
            [account](const auto& slot) {
                return std::strncmp(slot.lastKey, account, sizeof slot.lastKey) == 0;
            },
            [account](auto& slot) {
                std::snprintf(slot.lastKey, sizeof slot.lastKey, "%s", account);
            })) {
        return FAST_RATE_QRY.code;
    }
    char line[128];
    // Every text field has passed its width and bar checks, so each one stays one field of the
    // line.
    int len = std::snprintf(line, sizeof line, "%d|%ld|%s|%s|%d\r\n", kBillConfirmCode,
                            p->lRequestID, p->accountID, p->date, p->confirmFlag);
    return send_order(s, line, static_cast<size_t>(len));
}

int CTALVOTraderApiEx::ReqQryBill(TALVOQryBillField* p) {
    CSessionHandle& s = *session_;
    if (p == nullptr) return -1;
    // Bill queries use the query rate rule.
    if (!s.rateRule().RateCtrlQry()) {
        queueRateRefusal(s, kQryBillCode, p->lRequestID, p->accountID, FAST_RATE_QRY);
        return FAST_RATE_QRY.code;
    }
    if (!AccountDisposs2(s, p->accountID, 13, p->lRequestID, kQryBillCode)) {
        return LONG_ACCNTID.code;
    }
    if (TextLength(p->date, kDateWidth) > 12) return -2;
    if (refuseBars(s, kQryBillCode, p->lRequestID, p->accountID, p->date)) {
        return INVAL_FEILD.code;
    }
    if (!loggedIn(s, p->accountID, p->lRequestID, kQryBillCode)) return NOT_LOGIN.code;
    // This uses the same kQryBill slot as ReqBillConfirm and passes the caller's raw account.
    if (IsQryLimit(s, throttle_->slot(trade_code::kQryBill), kQryBillCode, p->accountID,
                   p->lRequestID, -1, -1, "", s.queryInterval())) {
        return FAST_RATE_QRY.code;
    }
    char line[128];
    int len = std::snprintf(line, sizeof line, "%d|%ld|%s|%s\r\n", kQryBillCode, p->lRequestID,
                            p->accountID, p->date);
    return send_order(s, line, static_cast<size_t>(len));
}

int CTALVOTraderApiEx::ReqQryBillConfirm(TALVOQryBillConfirmField* p) {
    CSessionHandle& s = *session_;
    if (p == nullptr) return -1;
    // This query is gated by the order rate rule, not the query rule, and it has no throttle step.
    if (!s.rateRule().RateCtrlOrd()) {
        queueRateRefusal(s, kQryBillConfirmCode, p->lRequestID, p->accountID, FAST_RATE_ORD);
        return FAST_RATE_ORD.code;
    }
    if (!AccountDisposs2(s, p->accountID, 13, p->lRequestID, kQryBillConfirmCode)) {
        return LONG_ACCNTID.code;
    }
    // The request has no date, so only the account is checked for bars.
    if (refuseBars(s, kQryBillConfirmCode, p->lRequestID, p->accountID, nullptr)) {
        return INVAL_FEILD.code;
    }
    if (!loggedIn(s, p->accountID, p->lRequestID, kQryBillConfirmCode)) return NOT_LOGIN.code;
    char line[96];
    int len = std::snprintf(line, sizeof line, "%d|%ld|%s\r\n", kQryBillConfirmCode, p->lRequestID,
                            p->accountID);
    return send_order(s, line, static_cast<size_t>(len));
}

int CTALVOTraderApiEx::ReqQryTradingNotice(TALVOQryTradingNoticeField* p) {
    CSessionHandle& s = *session_;
    if (p == nullptr) return -1;
    // The trading notice query has neither a login check nor a throttle. Once the rate and account
    // checks pass, it goes straight to the front.
    if (!s.rateRule().RateCtrlOrd()) {
        queueRateRefusal(s, kQryTradingNoticeCode, p->lRequestID, p->accountID, FAST_RATE_ORD);
        return FAST_RATE_ORD.code;
    }
    if (!AccountDisposs2(s, p->accountID, 13, p->lRequestID, kQryTradingNoticeCode)) {
        return LONG_ACCNTID.code;
    }
    if (refuseBars(s, kQryTradingNoticeCode, p->lRequestID, p->accountID, nullptr)) {
        return INVAL_FEILD.code;
    }
    char line[96];
    // In this line the account comes before the request number; the other lines in this file put
    // the request number first.
    int len = std::snprintf(line, sizeof line, "%d|%s|%ld\r\n", kQryTradingNoticeCode, p->accountID,
                            p->lRequestID);
    return send_order(s, line, static_cast<size_t>(len));
}
