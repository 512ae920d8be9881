// Bills (1091 confirmation, 1092 bill text, 1093 last confirmation), trading notices (1058),
// password change (1050), product confirmation (1004), equity mode (1081) and the market
// maker's quote-notice and quote-request queries (1137, 1138, answered as empty). The
// password change decrypts both passwords with the session's key, checks the old one and makes
// the new one the account's password; neither is ever logged.
#include <cctype>
#include <chrono>

#include "common/ErrorCatalogue.h"
#include "common/MdCodeMessage.h"
#include "public/protocol/AccountServiceLayouts.h"
#include "public/protocol/MessageCodes.h"
#include "sim/net/LineDispatcher.h"
#include "sim/net/SimLog.h"
#include "sim/trade/AccountServiceLines.h"
#include "sim/trade/TradeFront.h"
#include "sim/trade/TradeHandlers.h"
#include "sim/trade/handlers/HandlerSupport.h"
#include "sim/trade/handlers/SecretText.h"

namespace talvo::sim {

namespace trade_code = TALVOAPI::trade_code;

namespace {

// Gives the normalised account ID, or an empty string when normaliseAccountId rejects the text. An
// empty result is always refused by refuseNotLoggedIn.
std::string accountOf(const std::string& given) {
    auto account = normaliseAccountId(given);
    return account ? *account : std::string();
}

// Not logged in with the account on this session: a NOT_LOGIN error line of `code`.
bool refuseNotLoggedIn(FrontSession& session, int code, long requestID,
                       const std::string& account) {
    // Passes only when the account is non-empty and equals the session's. A session without an
    // account therefore never passes, even when the request's account is also empty.
    if (!account.empty() && session.account() == account) return false;
    session.send(
        refusalLine(code, session, requestID, account, TALVOAPI::NOT_LOGIN, "", -1, -1, ""));
    return true;
}

// "No data" is reported as an EMPTY_DATA error line of the query's own code rather than as an
// empty answer record.
void sendEmpty(FrontSession& session, int code, long requestID, const std::string& account) {
    session.send(
        refusalLine(code, session, requestID, account, TALVOAPI::EMPTY_DATA, "", -1, -1, ""));
}

// New passwords: 1 to 16 letters or digits.
bool acceptablePassword(const std::string& text) {
    // For example, "abc123" is accepted, a 17-character text is rejected, and "abc-1" fails on
    // '-'. The cast to unsigned char keeps std::isalnum away from negative char values, which it
    // does not accept.
    if (text.empty() || text.size() > 16) return false;
    for (char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// Fields: 1 request ID, 2 account, 3 encrypted old password, 4 encrypted new password. The login
// check comes before any decryption.
void handleResetPassword(TradeFront& front, FrontSession& session, const LineFields& f) {
    long requestID = f.number(1);
    std::string account = accountOf(f.text(2));
    if (refuseNotLoggedIn(session, trade_code::kResetPassword, requestID, account)) return;
    // Each refusal is logged with the catalogue code only, never with either password.
    auto refuse = [&](const TALVOAPI::CodeMsgPair& entry) {
        session.send(refusalLine(trade_code::kResetPassword, session, requestID, account, entry, "",
                                 -1, -1, ""));
        simLog("trade session %llu: password change of %s refused (%d)",
               static_cast<unsigned long long>(session.id()), account.c_str(), entry.code);
    };
    auto oldPassword = decryptSecret(session, f.text(3));
    bool oldOk = oldPassword && front.venue().checkPassword(account, *oldPassword) ==
                                    VenueState::PasswordCheck::Ok;
    // The old password is wiped right after the check and before branching, so it is cleared
    // whether or not the check passed.
    wipe(oldPassword);
    // A failed decryption and a wrong old password both get catalogue entry -103.
    if (!oldOk) return refuse(*TALVOAPI::FindMdCodeEntry(-103));
    // The new password is decrypted only after the old one checks out, and it is wiped on the
    // refusal path as well.
    auto newPassword = decryptSecret(session, f.text(4));
    if (!newPassword || !acceptablePassword(*newPassword)) {
        wipe(newPassword);
        return refuse(TALVOAPI::INVAL_NEW_PWD);
    }
    // The account is replaced by a record holding the new password, and the plaintext is wiped
    // straight afterwards. The answer reports execState 0.
    front.venue().setAccount(SimAccount{account, *newPassword});
    wipe(newPassword);
    TALVOResetPwdRspField answer{};
    answer.lRequestID = requestID;
    copyText(answer.accountID, account);
    answer.execState = 0;
    session.send(
        encodeTradeLine(TALVOAPI::kResetPasswordAnswerLayout, trade_code::kResetPassword, answer));
    simLog("trade session %llu: password of %s changed",
           static_cast<unsigned long long>(session.id()), account.c_str());
}

void handleBillConfirm(TradeFront& front, FrontSession& session, const LineFields& f) {
    long requestID = f.number(1);
    std::string account = accountOf(f.text(2));
    if (refuseNotLoggedIn(session, trade_code::kBillConfirm, requestID, account)) return;
    // Field 4 must be 0 or 1; for example, 2 gets INVAL_CONFIRM_FLAG and nothing is recorded.
    // Field 3 goes to confirmBill as given.
    int flag = static_cast<int>(f.number(4));
    if (flag != 0 && flag != 1) {
        session.send(refusalLine(trade_code::kBillConfirm, session, requestID, account,
                                 TALVOAPI::INVAL_CONFIRM_FLAG, "", -1, -1, ""));
        return;
    }
    front.services().confirmBill(account, f.text(3), flag);
    TALVOBillConfirmRspField answer{};
    answer.lRequestID = requestID;
    copyText(answer.accountID, account);
    answer.confirmFlag = flag;
    session.send(
        encodeTradeLine(TALVOAPI::kBillConfirmAnswerLayout, trade_code::kBillConfirm, answer));
}

void handleQryBill(TradeFront& front, FrontSession& session, const LineFields& f) {
    long requestID = f.number(1);
    std::string account = accountOf(f.text(2));
    if (refuseNotLoggedIn(session, trade_code::kQryBill, requestID, account)) return;
    std::string line =
        billLine(requestID, account, front.services().bill(account, f.text(3)), true);
    // Two writes with a pause between them: the client reads the line in two pieces.
    size_t cut = line.size() / 2;
    // For example, a 101-character line is cut at 50, giving pieces of 50 and 51 characters.
    session.sendSplit({line.substr(0, cut), line.substr(cut)}, std::chrono::milliseconds(30));
}

void handleQryBillConfirm(TradeFront& front, FrontSession& session, const LineFields& f) {
    long requestID = f.number(1);
    std::string account = accountOf(f.text(2));
    if (refuseNotLoggedIn(session, trade_code::kQryBillConfirm, requestID, account)) return;
    auto confirmation = front.services().confirmation(account);
    // An account without a stored confirmation gets EMPTY_DATA instead of an answer.
    if (!confirmation) return sendEmpty(session, trade_code::kQryBillConfirm, requestID, account);
    TALVOQryBillConfirmRspField answer{};
    answer.lRequestID = requestID;
    copyText(answer.accountID, account);
    copyText(answer.date, confirmation->date);
    copyText(answer.confirmTime, confirmation->time);
    session.send(
        encodeTradeLine(TALVOAPI::kBillConfirmQueryLayout, trade_code::kQryBillConfirm, answer));
}

void handleQryTradingNotice(TradeFront& front, FrontSession& session, const LineFields& f) {
    // This request puts the account in field 1 and the request ID in field 2, the reverse of the
    // other handlers here.
    std::string account = accountOf(f.text(1));
    long requestID = f.number(2);
    if (refuseNotLoggedIn(session, trade_code::kQryTradingNotice, requestID, account)) return;
    auto notices = front.services().notices();
    if (notices.empty())
        return sendEmpty(session, trade_code::kQryTradingNotice, requestID, account);
    // Each notice goes out as a separate answer line, and none of them is marked as the last.
    for (const SimNotice& n : notices) {
        TALVOQryTradingNoticeRtnField answer{};
        copyText(answer.accountID, account);
        copyText(answer.noticeTitle, n.title);
        copyText(answer.noticeMessage, n.message);
        answer.noticeType = n.type;
        answer.lRequestID = requestID;
        session.send(encodeTradeLine(TALVOAPI::kTradingNoticeAnswerLayout,
                                     trade_code::kQryTradingNotice, answer));
    }
}

void handleConfirmProduct(TradeFront& front, FrontSession& session, const LineFields& f) {
    TALVOProductRtnField answer{};
    // This handler has no login check. The values copied into the answer fields are the ones
    // passed to confirmProduct, so the answer and the stored confirmation agree.
    copyText(answer.productID, f.text(1));
    copyText(answer.vendorID, f.text(2));
    front.services().confirmProduct(answer.productID, answer.vendorID);
    session.send(
        encodeTradeLine(TALVOAPI::kProductAnswerLayout, trade_code::kConfirmProductInfo, answer));
}

// The request fields are ignored and there is no login check; the answer is simply the services'
// current equity mode.
void handleEquityMode(TradeFront& front, FrontSession& session, const LineFields& /*f*/) {
    TALVOEquityComputModeRtnField answer{};
    answer.computeMode = front.services().equityMode();
    session.send(
        encodeTradeLine(TALVOAPI::kEquityModeAnswerLayout, trade_code::kEquityComputMode, answer));
}

// The venue keeps no quote notices or quote requests for these queries.
void handleQuoteQuery(FrontSession& session, const LineFields& f) {
    // The code is read from the received line, so one function answers both quote queries with
    // their own codes.
    int code = static_cast<int>(*f.code());
    std::string account = accountOf(f.text(1));
    long requestID = f.number(2);
    if (refuseNotLoggedIn(session, code, requestID, account)) return;
    sendEmpty(session, code, requestID, account);
}

}  // namespace

// `bind` adapts the plain handler functions to the table's signature by capturing `front` by
// reference. The quote queries do not need `front`, so they are set directly.
void registerAccountServiceHandlers(LineDispatcher& table, TradeFront& front) {
    auto bind = [&table, &front](int code,
                                 void (*fn)(TradeFront&, FrontSession&, const LineFields&)) {
        table.set(code, [&front, fn](FrontSession& session, const LineFields& f) {
            fn(front, session, f);
        });
    };
    bind(trade_code::kResetPassword, handleResetPassword);
    bind(trade_code::kBillConfirm, handleBillConfirm);
    bind(trade_code::kQryBill, handleQryBill);
    bind(trade_code::kQryBillConfirm, handleQryBillConfirm);
    bind(trade_code::kQryTradingNotice, handleQryTradingNotice);
    bind(trade_code::kConfirmProductInfo, handleConfirmProduct);
    bind(trade_code::kEquityComputMode, handleEquityMode);
    table.set(trade_code::kQryQuoteNotice, handleQuoteQuery);
    table.set(trade_code::kQryForQuote, handleQuoteQuery);
}

}  // namespace talvo::sim
