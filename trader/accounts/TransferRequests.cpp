// Bank-futures transfers (both directions) and the two transfer queries. Any program
// thread; the answers arrive on the callback thread (TransferHandlers.cpp). Both
// passwords of a transfer travel only as Base64 of their encrypted bytes, and no
// transfer line is ever written to the instance log.
#include <cstdio>
#include <cstring>

#include "common/ErrorCatalogue.h"
#include "public/link/FrontLink.h"
#include "public/protocol/MessageCodes.h"
#include "public/protocol/TransferLayouts.h"
#include "public/rate_control/CRateControl.h"
#include "public/wire/FieldEncoder.h"
#include "talvo/TALVOTraderApiEx.h"
#include "trader/accounts/AccountRequestSupport.h"
#include "trader/connection/SendOrder.h"
#include "trader/errors/LocalErrors.h"
#include "trader/requests/QueryThrottle.h"
#include "trader/session/CSessionHandle.h"

using namespace TALVOAPI;

namespace {

constexpr int kTransferCode = trade_code::kTransferMoney;
constexpr int kTransferBankCode = trade_code::kQryTransferBank;
constexpr int kTransferSerialCode = trade_code::kQryTransferSerial;
// Both limits are checked with ">", so an amount exactly at a limit passes. For example,
// 99999999.99 is accepted from futures to bank, while 100000000.00 is refused as INVAL_PRICE.
constexpr double kBankToFutureLimit = 999999999900.0;
constexpr double kFutureToBankLimit = 99999999.99;

// Layout T: reaches the direction's response callback like a front's refusal. An account
// holding "|", CR or LF is left out of the line.
void queueTransferError(CSessionHandle& s, int direction, long requestID, long sessionNumber,
                        const char* account, int errorCode, const char* message) {
    char echo[14];
    // The account is echoed through a 13-byte copy, which is what keeps a barred account out of
    // the line.
    LineSafeText(account, 13, echo, sizeof echo);
    data_node* node = CSessionHandle::getNewDataObj();
    // The encoder writes straight into the node's buffer, capped at 1024 bytes.
    FieldEncoder enc(node->buffer, 1024);
    enc.AddCode(kTransferCode);
    enc.AddInt(requestID);
    enc.AddInt(sessionNumber);
    enc.AddText(echo);
    enc.AddInt(direction);
    enc.AddInt(errorCode);
    enc.AddText(message);
    enc.AddText("err");
    int n = enc.Finish();
    // If Finish reports that the line did not fit, the node is still pushed, with length 0.
    node->length = n > 0 ? static_cast<unsigned long>(n) : 0;
    // The node goes into the session's queue, so the refusal is delivered like a line from the
    // front.
    s.push(node);
}

void queueTransferRefusal(CSessionHandle& s, int direction, long requestID, long sessionNumber,
                          const char* account, const CodeMsgPair& entry) {
    queueTransferError(s, direction, requestID, sessionNumber, account, entry.code, entry.text());
}

// A member that fills its width with no NUL would travel at full width (or be encrypted at
// full width): refused like the other requests' overlong text, with nothing sent.
bool hasUnterminatedText(const TALVOReqTransferField& p) {
    // A length equal to the member's width means no NUL was found within it.
    return TextLength(p.bankID, sizeof p.bankID) >= sizeof p.bankID ||
           TextLength(p.bankAccount, sizeof p.bankAccount) >= sizeof p.bankAccount ||
           TextLength(p.bankPassword, sizeof p.bankPassword) >= sizeof p.bankPassword ||
           TextLength(p.passwd, sizeof p.passwd) >= sizeof p.passwd ||
           TextLength(p.currency, sizeof p.currency) >= sizeof p.currency;
}

int requestTransfer(CSessionHandle& s, TALVOReqTransferField* p, int direction, double limit) {
    if (p == nullptr) return -1;
    if (!s.rateRule().RateCtrlOrd()) {
        // The session number is -1 in the rate refusal. Later refusals carry s.sessionID().
        queueTransferRefusal(s, direction, p->lRequestID, -1, p->accountID, FAST_RATE_ORD);
        return FAST_RATE_ORD.code;
    }
    // An account filling its whole array is refused through layout T, not through AccountDisposs2.
    if (TextLength(p->accountID, sizeof p->accountID) >= sizeof p->accountID) {
        queueTransferRefusal(s, direction, p->lRequestID, s.sessionID(), p->accountID,
                             LONG_ACCNTID);
        return LONG_ACCNTID.code;
    }
    AccountDisposs2(s, p->accountID, 13, p->lRequestID, kTransferCode);  // pads; cannot refuse
    // Returns -2 with nothing queued or sent.
    if (hasUnterminatedText(*p)) return -2;
    struct Checked {
        const char* name;
        const char* text;
        size_t width;
    } const texts[] = {
        {"accountID", p->accountID, sizeof p->accountID},
        {"bankAccount", p->bankAccount, sizeof p->bankAccount},
        {"bankID", p->bankID, sizeof p->bankID},
        {"bankPassword", p->bankPassword, sizeof p->bankPassword},
        {"currency", p->currency, sizeof p->currency},
    };
    // Members are checked in table order, and the first with a bar is named. Both passwords are
    // checked here, before encryption.
    for (const Checked& c : texts) {
        if (HasBarN(c.text, c.width)) {
            // The direction is passed so that the refusal reaches that direction's response
            // callback.
            DoErrorRspYQ(s, kTransferCode, direction, p->lRequestID, c.name, p->accountID,
                         INVAL_FEILD.code);
            return INVAL_FEILD.code;
        }
    }
    if (p->tradeAmount > limit) {
        DoErrorRspYQ(s, kTransferCode, direction, p->lRequestID, "tradeAmount", p->accountID,
                     INVAL_PRICE.code);
        return INVAL_PRICE.code;
    }
    // Any logged-in account is enough here; the account in the request is not matched against the
    // logins.
    if (!s.logins().any()) {
        queueTransferRefusal(s, direction, p->lRequestID, s.sessionID(), p->accountID, NOT_LOGIN);
        return NOT_LOGIN.code;
    }
    char passwd[80];
    char bankPassword[80];
    // If either encryption fails, -1 is returned with nothing queued or sent.
    if (EncryptSecret(s.cipherKey(), p->passwd, sizeof p->passwd, passwd, sizeof passwd) < 0 ||
        EncryptSecret(s.cipherKey(), p->bankPassword, sizeof p->bankPassword, bankPassword,
                      sizeof bankPassword) < 0) {
        return -1;
    }
    char line[1024];
    FieldEncoder enc(line, sizeof line);
    enc.AddCode(kTransferCode);
    enc.AddInt(p->lRequestID);
    // Text is added with its measured length, which hasUnterminatedText has already bounded below
    // the member's width.
    enc.AddText(p->accountID, TextLength(p->accountID, sizeof p->accountID));
    enc.AddText(passwd);
    enc.AddText(p->bankID, TextLength(p->bankID, sizeof p->bankID));
    enc.AddText(p->bankAccount, TextLength(p->bankAccount, sizeof p->bankAccount));
    enc.AddText(bankPassword);
    enc.AddText(p->currency, TextLength(p->currency, sizeof p->currency));
    enc.AddInt(direction);
    enc.AddPrice(p->tradeAmount);
    int len = enc.Finish();
    // A negative length means the line did not fit, and nothing is sent.
    int rv = len < 0 ? -1 : SendSecretLine(s, line, static_cast<size_t>(len));
    // The line buffer and both encrypted buffers are wiped whether or not the send succeeded.
    explicit_bzero(line, sizeof line);
    explicit_bzero(passwd, sizeof passwd);
    explicit_bzero(bankPassword, sizeof bankPassword);
    return rv;
}

// The steps the two transfer queries share, up to the throttle. Returns 0 to go on.
int checkTransferQuery(CSessionHandle& s, QuerySlot& slot, int code, char* accountID,
                       const char* bankID, const char* bankAccount, long requestID) {
    // This rate refusal uses the same field layout as the bill requests' rate refusal.
    if (!s.rateRule().RateCtrlQry()) {
        char echo[14];
        LineSafeText(accountID, 13, echo, sizeof echo);
        queueLine(s, "%d|%ld|%d|%s|%d|%ld|%09d|%s|%s|err\r\n", code, requestID, -1, echo,
                  FAST_RATE_QRY.code, -1L, -1, FAST_RATE_QRY.text(), "");
        return FAST_RATE_QRY.code;
    }
    if (!AccountDisposs2(s, accountID, 13, requestID, code)) return LONG_ACCNTID.code;
    // bankID is 8 bytes wide: more than 7 characters means it has no NUL, and -2 is returned with
    // nothing queued.
    if (TextLength(bankID, 8) > 7) return -2;
    // Only the serial query passes a bank account, whose width is 41.
    if (bankAccount != nullptr && TextLength(bankAccount, 41) > 40) return -2;
    char echo[14];
    LineSafeText(accountID, 13, echo, sizeof echo);
    // The login check comes before the bar checks, so a barred field is reported only for a
    // logged-in account.
    if (!IsLogined(s, echo, requestID, -1, -1, "", code)) return NOT_LOGIN.code;
    if (HasBarN(accountID, 13)) {
        DoErrorRsp(s, code, -1, requestID, "accountID", "", "");
        return INVAL_FEILD.code;
    }
    if (HasBarN(bankID, 8)) {
        // From here on, refusals echo the account, since it has passed its bar check.
        DoErrorRsp(s, code, -1, requestID, "bankID", echo, "");
        return INVAL_FEILD.code;
    }
    if (bankAccount != nullptr && HasBarN(bankAccount, 41)) {
        DoErrorRsp(s, code, -1, requestID, "bankAccount", echo, "");
        return INVAL_FEILD.code;
    }
    // The throttle gets the echoed account, not the raw array.
    if (IsQryLimit(s, slot, code, echo, requestID, -1, -1, "", s.queryInterval())) {
        return FAST_RATE_QRY.code;
    }
    // A return of 0 tells the caller to build and send the line.
    return 0;
}

}  // namespace

int CTALVOTraderApiEx::ReqFromBankToFutureByFuture(TALVOReqTransferField* req) {
    return requestTransfer(*session_, req, kTransferBankToFuture, kBankToFutureLimit);
}

int CTALVOTraderApiEx::ReqFromFutureToBankByFuture(TALVOReqTransferField* req) {
    return requestTransfer(*session_, req, kTransferFutureToBank, kFutureToBankLimit);
}

int CTALVOTraderApiEx::ReqQryTransferBank(TALVOQryTransferBankField* p) {
    CSessionHandle& s = *session_;
    if (p == nullptr) return -1;
    int rv = checkTransferQuery(s, throttle_->slot(trade_code::kQryTransferBank), kTransferBankCode,
                                p->accountID, p->bankID, nullptr, p->lRequestID);
    if (rv != 0) return rv;
    char line[256];
    // %.7s caps bankID at its checked length; the three empty fields close the line.
    int len = std::snprintf(line, sizeof line, "%d|%ld|%s|%.7s|||\r\n", kTransferBankCode,
                            p->lRequestID, p->accountID, p->bankID);
    return send_order(s, line, static_cast<size_t>(len));
}

int CTALVOTraderApiEx::ReqQryTransferSerial(TALVOQryTransferSerialField* p) {
    CSessionHandle& s = *session_;
    if (p == nullptr) return -1;
    int rv =
        checkTransferQuery(s, throttle_->slot(trade_code::kQryTransferBank), kTransferSerialCode,
                           p->accountID, p->bankID, p->bankAccount, p->lRequestID);
    if (rv != 0) return rv;
    char line[256];
    // %.40s caps the bank account at its checked length of 40.
    int len = std::snprintf(line, sizeof line, "%d|%ld|%s|%.7s|%.40s|||\r\n", kTransferSerialCode,
                            p->lRequestID, p->accountID, p->bankID, p->bankAccount);
    return send_order(s, line, static_cast<size_t>(len));
}
