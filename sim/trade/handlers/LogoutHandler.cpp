// Logout (1052|request|session number|account): ends the session's login; the answer is
// "1052|request|account|0", or carries DUP_LOGOUT and its text when the session is not logged
// in with that account. The account's orders stay in the book.
#include "common/ErrorCatalogue.h"
#include "public/protocol/LoginLayouts.h"
#include "public/protocol/MessageCodes.h"
#include "sim/net/LineDispatcher.h"
#include "sim/net/SimLog.h"
#include "sim/trade/TradeFront.h"
#include "sim/trade/TradeHandlers.h"
#include "sim/trade/handlers/HandlerSupport.h"

namespace talvo::sim {

namespace trade_code = TALVOAPI::trade_code;

void registerLogoutHandler(LineDispatcher& table, TradeFront& front) {
    table.set(trade_code::kLogout, [&front](FrontSession& session, const LineFields& f) {
        const TALVOUserLogoutField request = decodeRequest(TALVOAPI::kLogoutRequestLayout, f);
        TALVOUserLogoutInfoRtnField answer{};
        answer.lRequestID = request.lRequestID;
        std::string given = request.accountID;
        auto account = normaliseAccountId(given);
        copyText(answer.accountID, account ? *account : given);
        if (!account || session.account() != *account) {
            answer.nErrorID = TALVOAPI::DUP_LOGOUT.code;
            copyText(answer.errorMsg, catalogueText(TALVOAPI::DUP_LOGOUT, wantsChinese(session)));
            session.send(
                encodeTradeLine(TALVOAPI::kLogoutAnswerLayout, trade_code::kLogout, answer));
            return;
        }
        front.venue().logout(session.id());
        session.setAccount({});
        simLog("trade session %llu: %s logged out", static_cast<unsigned long long>(session.id()),
               account->c_str());
        // An accepted logout carries no error text field.
        char buffer[256];
        TALVOAPI::FieldEncoder enc(buffer, sizeof buffer);
        enc.AddCode(trade_code::kLogout);
        enc.AddInt(answer.lRequestID);
        enc.AddText(answer.accountID);
        enc.AddInt(0);
        int length = enc.Finish();
        if (length > 0) session.send(std::string(buffer, static_cast<size_t>(length)));
    });
}

}  // namespace talvo::sim
