// Login (1051|request|579|579|account|password|company|ip|mac||topic): the password is
// decrypted with the key this session's version check handed out and checked against the
// account's; a session holds one login. An accepted login gets a fresh session number, the
// first local order number and then the account's kept private returns after its topic ID.
// The password is never logged.
#include <cstring>

#include "common/EncryptOpt.h"
#include "common/ErrorCatalogue.h"
#include "common/MdCodeMessage.h"
#include "public/protocol/LoginLayouts.h"
#include "public/protocol/MessageCodes.h"
#include "sim/net/LineDispatcher.h"
#include "sim/net/SimLog.h"
#include "sim/trade/TradeFront.h"
#include "sim/trade/TradeHandlers.h"
#include "sim/trade/handlers/HandlerSupport.h"

namespace talvo::sim {

namespace trade_code = TALVOAPI::trade_code;
namespace {

// The clear password, or nullopt when the text does not decrypt.
std::optional<std::string> decryptPassword(const FrontSession& session, const std::string& text) {
    // The key is derived from the cipher key the session got from its version check, so a login
    // depends on that check having run on this session first.
    std::string key = TALVOAPI::CEncryptOpt::MykeyDisposs(session.cipherKey().c_str(), 16);
    // The clear text goes into a fixed stack buffer whose size bounds the decrypted length, and
    // the buffer is wiped before returning so the password does not stay on the stack.
    char clear[256];
    long length = TALVOAPI::CEncryptOpt::decrypt(key.c_str(), text.c_str(), clear, sizeof clear);
    std::optional<std::string> password;
    // A negative length is the failure case and leaves the result empty; a length of zero yields
    // an empty password.
    if (length >= 0) password.emplace(clear, static_cast<size_t>(length));
    std::memset(clear, 0, sizeof clear);
    return password;
}

// Refusals use the refusal layout of code 1051, with the catalogue text in the session's language
// and arg filled into it.
std::string refusedLine(const FrontSession& session, long requestID, const std::string& account,
                        const TALVOAPI::CodeMsgPair& entry, const std::string& arg) {
    TALVOUserLoginInfoRtnField answer{};
    answer.lRequestID = requestID;
    copyText(answer.accountID, account);
    answer.nErrorID = entry.code;
    copyText(answer.errorMsg, catalogueText(entry, wantsChinese(session), arg));
    return encodeTradeLine(TALVOAPI::kLoginRefusedLayout, trade_code::kLogin, answer);
}

}  // namespace

void registerLoginHandler(LineDispatcher& table, TradeFront& front) {
    table.set(trade_code::kLogin, [&front](FrontSession& session, const LineFields& f) {
        // Fields are read by position in the wire format: request number 1, account 4, encrypted
        // password 5, topic 10.
        long requestID = f.number(1);
        std::string given = f.text(4);
        auto account = normaliseAccountId(given);
        // The normalised account is echoed when it parses, otherwise the raw text, in both the log
        // line and the refusal.
        std::string shown = account ? *account : given;
        auto refuse = [&](const TALVOAPI::CodeMsgPair& entry, const std::string& arg) {
            simLog("trade session %llu: login of %s refused (%d)",
                   static_cast<unsigned long long>(session.id()), shown.c_str(), entry.code);
            session.send(refusedLine(session, requestID, shown, entry, arg));
        };
        // Both entries are looked up by code and dereferenced, so the catalogue must hold them.
        const TALVOAPI::CodeMsgPair& unknownAccount = *TALVOAPI::FindMdCodeEntry(-102);
        const TALVOAPI::CodeMsgPair& wrongPassword = *TALVOAPI::FindMdCodeEntry(-103);
        if (!account) return refuse(unknownAccount, shown);

        // The same account again gets DUP_LOGIN, and a different account while one is held gets
        // ONLY_LOGINED_ONE; both checks run before decryption, so no password is checked on a
        // session that is already logged in.
        std::string current = session.account();
        if (current == *account) return refuse(TALVOAPI::DUP_LOGIN, *account);
        if (!current.empty()) return refuse(TALVOAPI::ONLY_LOGINED_ONE, "");

        auto password = decryptPassword(session, f.text(5));
        // Text that does not decrypt is refused exactly like a wrong password.
        auto check = password ? front.venue().checkPassword(*account, *password)
                              : VenueState::PasswordCheck::WrongPassword;
        // The clear copy is wiped right after the check.
        if (password) std::fill(password->begin(), password->end(), '\0');
        // An unknown account is refused with its name as the argument; a wrong password gets no
        // argument.
        if (check == VenueState::PasswordCheck::UnknownAccount) {
            return refuse(unknownAccount, *account);
        }
        if (check == VenueState::PasswordCheck::WrongPassword) return refuse(wrongPassword, "");

        // A missing topic field asks for nothing old.
        int topic = static_cast<int>(f.number(10, -1));
        // The venue hands out the session number, the first local order ID and the returns to
        // replay; the session stores the number and the account before any line is sent, so later
        // handlers see it as logged in.
        auto grant = front.venue().login(session.id(), *account, topic);
        session.setSessionNumber(grant.sessionNumber);
        session.setAccount(*account);

        TALVOUserLoginInfoRtnField answer{};
        answer.lRequestID = requestID;
        copyText(answer.accountID, *account);
        answer.initLocalOrderID = grant.initLocalOrderID;
        answer.sessionID = grant.sessionNumber;
        std::string now = localTimeText();
        // The same local time text is written to each of the five exchange time fields.
        for (char* time :
             {answer.DCEtime, answer.SHFETime, answer.CFFEXTime, answer.CZCETime, answer.INETime}) {
            std::strcpy(time, now.c_str());
        }
        // The accepted answer goes out before the replay, so the client sees its login before any
        // old returns arrive.
        session.send(encodeTradeLine(TALVOAPI::kLoginAcceptedLayout, trade_code::kLogin, answer));
        simLog("trade session %llu: %s logged in as session %ld, replaying %zu returns",
               static_cast<unsigned long long>(session.id()), account->c_str(), grant.sessionNumber,
               grant.replay.size());
        front.deliver(grant.replay);
    });
}

}  // namespace talvo::sim
