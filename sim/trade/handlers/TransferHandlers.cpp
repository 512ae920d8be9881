// Bank-futures transfers at the venue: 1063 (both directions) answered with 1063 and the
// bank's result 1066, refusals as 1063 transfer error lines; the linked bank accounts (1064)
// and the day's transfers (1065). Both passwords are decrypted with the session's key and
// checked; neither is ever logged.
#include <cstdio>
#include <cstdlib>

#include "common/ErrorCatalogue.h"
#include "common/MdCodeMessage.h"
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

constexpr int kTransfer = trade_code::kTransferMoney;
constexpr int kTransferBanks = trade_code::kQryTransferBank;
constexpr int kTransferSerials = trade_code::kQryTransferSerial;

// Returns the normalised account, or an empty string when the given id does not normalise. Callers
// refuse an empty account as not logged in before they compare it with the session.
std::string accountOf(const std::string& given) {
    auto account = normaliseAccountId(given);
    return account ? *account : std::string();
}

// Not logged in with the account on this session: the refusal of a query.
bool refuseQuery(FrontSession& session, int code, long requestID, const std::string& account) {
    // A query goes on only when the account is non-empty and equals the one this session logged in
    // with. Returning false tells the caller to carry on.
    if (!account.empty() && session.account() == account) return false;
    // A query has no order or instrument, so the refusal carries -1 for both order ids and an
    // empty instrument.
    session.send(
        refusalLine(code, session, requestID, account, TALVOAPI::NOT_LOGIN, "", -1, -1, ""));
    return true;
}

// Reads request fields 1 request ID, 2 account, 3 encrypted account password, 4 bank ID, 5 bank
// account, 6 encrypted bank password, 7 currency, 8 direction and 9 amount. It checks the login,
// then the direction, then the password, and only then hands the order to the transfer desk.
void handleTransfer(TradeFront& front, FrontSession& session, const LineFields& f) {
    long requestID = f.number(1);
    std::string account = accountOf(f.text(2));
    // The direction is read before any check because every refusal line carries it, an invalid one
    // included.
    int direction = static_cast<int>(f.number(8));
    // Non-numeric text gives 0 here. The amount is not checked in this function; the desk's
    // BadAmount and NoFunds refusals are reported below.
    double amount = std::atof(f.text(9).c_str());
    // Refusals go out as transfer error lines of code kTransfer, with the text in the session's
    // language. The log records only the request, account and code, never a password.
    auto refuse = [&](const TALVOAPI::CodeMsgPair& entry, const std::string& arg) {
        TALVOErrorRtnField error{};
        error.requestID = requestID;
        error.sessionID = session.sessionNumber();
        copyText(error.accountID, account);
        error.nErrorID = entry.code;
        copyText(error.errorMsg, catalogueText(entry, wantsChinese(session), arg));
        session.send(transferErrorLine(kTransfer, direction, error));
        simLog("trade session %llu: transfer %ld of %s refused (%d)",
               static_cast<unsigned long long>(session.id()), requestID, account.c_str(),
               entry.code);
    };
    // Login comes first, so a session not logged in with this account never has a password
    // decrypted or checked.
    if (account.empty() || session.account() != account) return refuse(TALVOAPI::NOT_LOGIN, "");
    if (direction != 1 && direction != 2) return refuse(TALVOAPI::INVAL_TRANSFER_TYPE, "");

    // Looks up entry -103 of the md code table once. It is reused for the account password refusal
    // and for the desk's WrongBankPassword refusal.
    const TALVOAPI::CodeMsgPair& wrongPassword = *TALVOAPI::FindMdCodeEntry(-103);
    // A field that is not Base64 of whole blocks gives nullopt, and that is refused as a wrong
    // password, not as a separate error.
    auto passwd = decryptSecret(session, f.text(3));
    bool passwordOk =
        passwd && front.venue().checkPassword(account, *passwd) == VenueState::PasswordCheck::Ok;
    // The clear password is wiped whether or not the check passed, before the possible return on
    // the next line.
    wipe(passwd);
    if (!passwordOk) return refuse(wrongPassword, "");

    TransferDesk::Order order;
    order.account = account;
    order.bankID = f.text(4);
    order.bankAccount = f.text(5);
    // A bank password that fails to decrypt leaves order.bankPassword empty, and the desk alone
    // decides what that means.
    auto bankPassword = decryptSecret(session, f.text(6));
    if (bankPassword) order.bankPassword = *bankPassword;
    wipe(bankPassword);
    order.currency = f.text(7);
    order.direction = direction;
    order.amount = amount;
    order.requestID = requestID;
    TransferDesk::Outcome out = front.transfers().transfer(order);
    // The order lives until the end of this function, so its copy of the bank password is
    // overwritten as soon as the desk has answered.
    std::fill(order.bankPassword.begin(), order.bankPassword.end(), '\0');
    switch (out.refusal) {
        case TransferDesk::Refusal::None:
            break;
        case TransferDesk::Refusal::UnknownBank:
            // The unknown-bank text is formatted with the bank account from field 5.
            return refuse(*TALVOAPI::FindMdCodeEntry(-102), order.bankAccount);
        case TransferDesk::Refusal::WrongBankPassword:
            return refuse(wrongPassword, "");
        case TransferDesk::Refusal::BadDirection:
            return refuse(TALVOAPI::INVAL_TRANSFER_TYPE, "");
        // Both refusals answer INVAL_TRANSFER_AMOUNT, with the requested amount formatted into its
        // %lf placeholder. For example, 50 gives "Invalid transfer money amount:50.000000" in
        // English. Unlike refuse, this path writes no log line.
        case TransferDesk::Refusal::BadAmount:
        case TransferDesk::Refusal::NoFunds: {
            TALVOErrorRtnField error{};
            error.requestID = requestID;
            error.sessionID = session.sessionNumber();
            copyText(error.accountID, account);
            error.nErrorID = TALVOAPI::INVAL_TRANSFER_AMOUNT.code;
            TALVOAPI::FormatCatalogueText(error.errorMsg, sizeof error.errorMsg,
                                          TALVOAPI::INVAL_TRANSFER_AMOUNT, amount);
            session.send(transferErrorLine(kTransfer, direction, error));
            return;
        }
    }
    // On success the answer line and the return line are both built from the desk's record, and
    // the log takes the record's serial.
    session.send(transferAnswerLine(out.record));
    session.send(transferReturnLine(out.record));
    simLog("trade session %llu: transfer %d of %s, direction %d, amount %.2f",
           static_cast<unsigned long long>(session.id()), out.record.serial, account.c_str(),
           direction, amount);
}

// Field 3 is passed to the desk's bank lookup. An empty result is refused with EMPTY_DATA rather
// than answered with no rows.
void handleTransferBanks(TradeFront& front, FrontSession& session, const LineFields& f) {
    long requestID = f.number(1);
    std::string account = accountOf(f.text(2));
    if (refuseQuery(session, kTransferBanks, requestID, account)) return;
    auto links = front.transfers().banks(account, f.text(3));
    if (links.empty()) {
        session.send(refusalLine(kTransferBanks, session, requestID, account, TALVOAPI::EMPTY_DATA,
                                 "", -1, -1, ""));
        return;
    }
    // Sends one line per link and sets the last flag only on the final one. With three links, i =
    // 2 gives 2 + 1 == 3.
    for (size_t i = 0; i < links.size(); ++i) {
        session.send(transferBankLine(requestID, links[i], i + 1 == links.size()));
    }
}

void handleTransferSerials(TradeFront& front, FrontSession& session, const LineFields& f) {
    long requestID = f.number(1);
    std::string account = accountOf(f.text(2));
    if (refuseQuery(session, kTransferSerials, requestID, account)) return;
    // Fields 3 and 4 are passed to the desk's serial lookup. Empty results are handled as for the
    // bank query.
    auto records = front.transfers().serials(account, f.text(3), f.text(4));
    if (records.empty()) {
        session.send(refusalLine(kTransferSerials, session, requestID, account,
                                 TALVOAPI::EMPTY_DATA, "", -1, -1, ""));
        return;
    }
    for (size_t i = 0; i < records.size(); ++i) {
        session.send(transferSerialLine(requestID, records[i], i + 1 == records.size()));
    }
}

}  // namespace

// Each handler keeps a reference to front, so the TradeFront must outlive the dispatcher's
// entries.
void registerTransferHandlers(LineDispatcher& table, TradeFront& front) {
    table.set(kTransfer, [&front](FrontSession& session, const LineFields& f) {
        handleTransfer(front, session, f);
    });
    table.set(kTransferBanks, [&front](FrontSession& session, const LineFields& f) {
        handleTransferBanks(front, session, f);
    });
    table.set(kTransferSerials, [&front](FrontSession& session, const LineFields& f) {
        handleTransferSerials(front, session, f);
    });
}

}  // namespace talvo::sim
