// Handlers of the login (1051), logout (1052) and trading-day (1003) answers.
// Callback thread only; they alone raise the logged-in counter.
#include <cstring>

#include "common/ErrorCatalogue.h"
#include "public/link/FrontLink.h"
#include "public/protocol/LoginLayouts.h"
#include "public/wire/LayoutCodec.h"
#include "talvo/TALVOTraderApi.h"
#include "trader/log/StructFormater.h"
#include "trader/session/CSessionHandle.h"
#include "trader/tasks/CRecvTask.h"

namespace TALVOAPI {

namespace {

// Each memcpy copies the full size of the destination array. msg and account must point to at
// least that many bytes, which the answer's own fields supply here.
void fillError(TALVOErrorRtnField& err, long requestID, int code, const char* msg,
               const char* account) {
    err.requestID = requestID;
    err.nErrorID = code;
    std::memcpy(err.errorMsg, msg, sizeof err.errorMsg);
    std::memcpy(err.accountID, account, sizeof err.accountID);
}

}  // namespace

void CRecvTask::RspUserLogin(char* line, int len) {
    CSessionHandle& s = *session_;
    TALVOUserLoginInfoRtnField answer;
    TALVOErrorRtnField err;
    std::memset(&err, 0, sizeof err);
    // The line is decoded first with the accepted layout. A non-zero nErrorID then means the line
    // is re-read with the refused layout, which overwrites the same record.
    DecodeLine(kLoginAcceptedLayout, line, static_cast<size_t>(len), &answer);
    if (answer.nErrorID == 0) {
        answer.loginResult = 0;
        // The counter is raised before the callback, so a request made inside OnRspUserLogin
        // already passes the logged-in check.
        s.logins().add();
        s.setSessionID(answer.sessionID);
        spi_->OnRspUserLogin(&answer, nullptr);
        if (s.dumpsEnabled()) {
            StructFormater()
                .Format("TALVOUserLoginInfoRtnField", kLoginAnswerDump, answer)
                .writeTo(s);
        }
        return;
    }
    DecodeLine(kLoginRefusedLayout, line, static_cast<size_t>(len), &answer);
    answer.loginResult = 1;
    fillError(err, answer.lRequestID, answer.nErrorID, answer.errorMsg, answer.accountID);
    // The front already holds this account's login: count the instance as logged in.
    if (answer.nErrorID == DUP_LOGIN.code) {
        s.logins().hold();
    }
    spi_->OnRspUserLogin(&answer, &err);
    DumpError(s, err, "RspUserLogin");
}

void CRecvTask::RspUserLogout(char* line, int len) {
    CSessionHandle& s = *session_;
    TALVOUserLogoutInfoRtnField answer;
    TALVOErrorRtnField err;
    std::memset(&err, 0, sizeof err);
    DecodeLine(kLogoutAnswerLayout, line, static_cast<size_t>(len), &answer);
    if (answer.nErrorID == 0) {
        answer.logoutResult = 0;
        answer.errorMsg[0] = '\0';
        // The counter is lowered only on a successful logout; a refused logout leaves it as it
        // was.
        s.logins().drop();
        spi_->OnRspUserLogout(&answer, nullptr);
        return;
    }
    answer.logoutResult = 1;
    fillError(err, answer.lRequestID, answer.nErrorID, answer.errorMsg, answer.accountID);
    spi_->OnRspUserLogout(&answer, &err);
    DumpError(s, err, "RspUserLogout");
}

void CRecvTask::RtnTradingDay(char* line, int len) {
    TALVOTradingDayRtnField answer;
    DecodeLine(kTradingDayLayout, line, static_cast<size_t>(len), &answer);
    // The link records the trading day before the program's callback sees it.
    session_->link().noteTradingDay(answer.date);
    spi_->OnRspTradingDay(&answer);
}

}  // namespace TALVOAPI
