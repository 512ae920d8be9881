// Account maintenance: password change, product confirmation, equity computation mode, and
// the market maker's quote-notice and quote-request queries. Any program thread; the answers
// arrive on the callback thread (AccountServiceHandlers.cpp). The password change and the
// equity-mode request are throttled for the whole library: their times are shared by every
// instance of the process.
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

// The request codes that go into the lines, the error responses and the throttle calls below.
constexpr int kResetPasswordCode = trade_code::kResetPassword;
constexpr int kProductCode = trade_code::kConfirmProductInfo;
constexpr int kErrorMessageCode = trade_code::kErrorReturn;
constexpr int kEquityModeCode = trade_code::kEquityComputMode;
constexpr int kQryQuoteNoticeCode = trade_code::kQryQuoteNotice;
constexpr int kQryForQuoteCode = trade_code::kQryForQuote;
// The longest password, in characters, that ReqResetPassword accepts for either the old or the new
// password.
constexpr size_t kMaxPasswordChars = 16;

// A function-local static, so a single slot is shared by every instance in the process. The same
// holds for equityModeSlot.
QuerySlot& resetPasswordSlot() {
    static QuerySlot slot;
    return slot;
}

QuerySlot& equityModeSlot() {
    static QuerySlot slot;
    return slot;
}

// Accepts 1 to 16 characters. A member with no NUL is measured as its full width.
bool validPassword(const char* text, size_t width) {
    size_t n = TextLength(text, width);
    return n > 0 && n <= kMaxPasswordChars;
}

// The shared steps of the quote-notice and quote-request queries, up to the throttle.
// Returns 0 to go on.
int checkQuoteQuery(CSessionHandle& s, QuerySlot& slot, int code, long requestID, char* accountID,
                    const char* exchangeID, const char* instrumentID, bool echoAccount) {
    // The session's rate rule is checked first. When it refuses, an error line is queued with
    // line-safe copies of the account and instrument, cut to 13 and 63 characters, and
    // FAST_RATE_QRY.code is returned.
    if (!s.rateRule().RateCtrlQry()) {
        char account[14];
        char instrument[64];
        LineSafeText(accountID, 13, account, sizeof account);
        LineSafeText(instrumentID, 63, instrument, sizeof instrument);
        queueLine(s, "%d|%ld|%d|%s|%d|%ld|%09d|%s|%s|err\r\n", code, requestID, -1, account,
                  FAST_RATE_QRY.code, -1L, -1, FAST_RATE_QRY.text(), instrument);
        return FAST_RATE_QRY.code;
    }
    // When AccountDisposs2 returns false, the call ends with LONG_ACCNTID.code.
    if (!AccountDisposs2(s, accountID, 13, requestID, code)) return LONG_ACCNTID.code;
    // The exchange may hold at most 7 characters of 8, and the instrument at most 63 of 64. Too
    // long returns -2 with no error response.
    if (TextLength(exchangeID, 8) > 7 || TextLength(instrumentID, 64) >= 64) return -2;
    // The account goes into the line as well: it is checked like the other texts.
    if (HasBarN(accountID, 13)) {
        DoErrorRsp(s, code, -1, requestID, "accountID", "", "");
        return INVAL_FEILD.code;
    }
    // The account is echoed in the exchange and instrument error responses only when echoAccount
    // is set, which only ReqQryForQuote does.
    const char* echo = echoAccount ? accountID : "";
    if (HasBarN(exchangeID, 8)) {
        DoErrorRsp(s, code, -1, requestID, "exchangeID", echo, "");
        return INVAL_FEILD.code;
    }
    if (HasBarN(instrumentID, 64)) {
        DoErrorRsp(s, code, -1, requestID, "instrumentID", echo, "");
        return INVAL_FEILD.code;
    }
    // The slot and the session's query interval decide whether this query comes too soon. Returns
    // 0 only when every check above has passed.
    if (IsQryLimit(s, slot, code, accountID, requestID, -1, -1, instrumentID, s.queryInterval())) {
        return FAST_RATE_QRY.code;
    }
    return 0;
}

}  // namespace

// Checks run in this order: null, account, password lengths, separators in the account, throttle.
// Only then are both passwords encrypted and the line sent.
int CTALVOTraderApiEx::ReqResetPassword(TALVOResetPwdField* p) {
    CSessionHandle& s = *session_;
    if (p == nullptr) return -1;
    if (!AccountDisposs2(s, p->accountID, 13, p->lRequestID, kResetPasswordCode)) {
        return LONG_ACCNTID.code;
    }
    // The passwords are not checked for separators because only their encrypted form goes into the
    // line.
    if (!validPassword(p->oldPasswd, sizeof p->oldPasswd) ||
        !validPassword(p->newPasswd, sizeof p->newPasswd)) {
        return INVAL_NEW_PWD.code;
    }
    if (HasBarN(p->accountID, sizeof p->accountID)) {
        DoErrorRsp(s, kResetPasswordCode, -1, p->lRequestID, "accountID", "", "");
        return INVAL_FEILD.code;
    }
    if (IsQryLimit(s, resetPasswordSlot(), kResetPasswordCode, p->accountID, p->lRequestID, -1, -1,
                   "", s.queryInterval())) {
        return FAST_RATE_QRY.code;
    }
    char newText[80];
    char oldText[80];
    // At most 40 characters of each password are encrypted. If either encryption fails, -1 is
    // returned and nothing is sent.
    if (EncryptSecret(s.cipherKey(), p->newPasswd, 40, newText, sizeof newText) < 0 ||
        EncryptSecret(s.cipherKey(), p->oldPasswd, 40, oldText, sizeof oldText) < 0) {
        return -1;
    }
    char line[256];
    int len = std::snprintf(line, sizeof line, "%d|%ld|%s|%s|%s\r\n", kResetPasswordCode,
                            p->lRequestID, p->accountID, oldText, newText);
    // SendSecretLine keeps the line, which carries both encrypted passwords, out of the log.
    int rv = SendSecretLine(s, line, static_cast<size_t>(len));
    // The line and both encrypted texts are wiped whether or not the send succeeded.
    // explicit_bzero is used so the compiler cannot drop the wipe.
    explicit_bzero(line, sizeof line);
    explicit_bzero(newText, sizeof newText);
    explicit_bzero(oldText, sizeof oldText);
    return rv;
}

// There is no login check and no throttle here. Errors are reported under kErrorMessageCode with
// request id -1.
int CTALVOTraderApiEx::ReqConfirmProductInfo(TALVOProductField* p) {
    CSessionHandle& s = *session_;
    if (p == nullptr) return -1;
    // The 32-character caps keep the line within 96 bytes: at most an 11-digit code, two
    // separators, 64 characters, CR LF and NUL.
    if (TextLength(p->productID, sizeof p->productID) > 32 ||
        TextLength(p->vendorID, sizeof p->vendorID) > 32) {
        return -2;
    }
    if (HasBarN(p->productID, sizeof p->productID)) {
        DoErrorRsp(s, kErrorMessageCode, -1, -1, "productID", "", "");
        return INVAL_FEILD.code;
    }
    if (HasBarN(p->vendorID, sizeof p->vendorID)) {
        DoErrorRsp(s, kErrorMessageCode, -1, -1, "vendorID", "", "");
        return INVAL_FEILD.code;
    }
    char line[96];
    int len =
        std::snprintf(line, sizeof line, "%d|%s|%s\r\n", kProductCode, p->productID, p->vendorID);
    return send_order(s, line, static_cast<size_t>(len));
}

// The login check and the throttle use kErrorMessageCode, while the line itself carries
// kEquityModeCode. The line is the code alone.
int CTALVOTraderApiEx::ReqEquityComputMode() {
    CSessionHandle& s = *session_;
    if (!IsLogined(s, "", -1, -1, -1, "", kErrorMessageCode)) return NOT_LOGIN.code;
    if (IsQryLimit(s, equityModeSlot(), kErrorMessageCode, "", -1, -1, -1, "", s.queryInterval())) {
        return FAST_RATE_QRY.code;
    }
    char line[16];
    int len = std::snprintf(line, sizeof line, "%d\r\n", kEquityModeCode);
    return send_order(s, line, static_cast<size_t>(len));
}

// The line is code, account, request id, exchange and instrument, each field already checked by
// checkQuoteQuery.
int CTALVOTraderApiEx::ReqQryQuoteNotice(TALVOQryQuoteNoticeField* p) {
    CSessionHandle& s = *session_;
    if (p == nullptr) return -1;
    int rv = checkQuoteQuery(s, throttle_->slot(trade_code::kQryForQuote), kQryQuoteNoticeCode,
                             p->lRequestID, p->accountID, p->exchangeID, p->instrumentID, false);
    if (rv != 0) return rv;
    // 256 bytes hold the code, the request id, at most 13, 7 and 63 characters of text, and the
    // separators.
    char line[256];
    int len = std::snprintf(line, sizeof line, "%d|%s|%ld|%s|%s\r\n", kQryQuoteNoticeCode,
                            p->accountID, p->lRequestID, p->exchangeID, p->instrumentID);
    return send_order(s, line, static_cast<size_t>(len));
}

// Same checks and line layout as ReqQryQuoteNotice, except that the account is echoed in error
// responses.
int CTALVOTraderApiEx::ReqQryForQuote(TALVOQryForQuoteField* p) {
    CSessionHandle& s = *session_;
    if (p == nullptr) return -1;
    int rv = checkQuoteQuery(s, throttle_->slot(trade_code::kQryForQuote), kQryForQuoteCode,
                             p->lRequestID, p->accountID, p->exchangeID, p->instrumentID, true);
    if (rv != 0) return rv;
    char line[256];
    int len = std::snprintf(line, sizeof line, "%d|%s|%ld|%s|%s\r\n", kQryForQuoteCode,
                            p->accountID, p->lRequestID, p->exchangeID, p->instrumentID);
    return send_order(s, line, static_cast<size_t>(len));
}
