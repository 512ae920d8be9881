// Login (1055) and logout (1056) answers, from the front or generated locally in the UDP
// broadcast and multicast modes; in the UDP modes they also start the port announcement or
// stop the UDP receiver. Dispatch task only.
#include <cstdio>
#include <cstring>

#include "common/ErrorCatalogue.h"
#include "mdapi/custom/CustomMdHooks.h"
#include "mdapi/errors/TALVOError.h"
#include "mdapi/global/TALVOGlobal.h"
#include "mdapi/processing/MdAnswerHandlers.h"
#include "mdapi/udp/UdpReceiverControl.h"
#include "public/protocol/MdAnswerLayouts.h"
#include "talvo/TALVOMdApi.h"

namespace TALVOAPI {

namespace {

// The refusal text of a login result code, in the current language.
void loginErrorText(TALVOGlobal* global, int result, const char* account, char* out, size_t cap) {
    // Codes -102, -103 and -6 take their text from the md error table; the catalogue entries
    // DUP_LOGIN and LOGIN_LMT are checked after the switch.
    CommErr& table = MdErrorTable();
    switch (result) {
        case -102:
            // The -102 entry is itself a format, filled in with the account.
            FormatCatalogueFormat(out, cap, table.Lookup(-102).c_str(), account);
            return;
        case -103:
        case -6:
            std::snprintf(out, cap, "%s", table.Lookup(result).c_str());
            return;
        default:
            break;
    }
    // A duplicate login also calls hold on the instance's login tracking, besides setting the
    // text.
    if (result == DUP_LOGIN.code) {
        FormatCatalogueText(out, cap, DUP_LOGIN, account);
        global->logins().hold();
    } else if (result == LOGIN_LMT.code) {
        FormatCatalogueText(out, cap, LOGIN_LMT, account);
    } else {
        // Any other result gets the generic unknown-error text.
        std::snprintf(out, cap, "%s", UNKNOWN_ERR.text());
    }
}

}  // namespace

void RspUserLogin(TALVOGlobal* global, MdSpi* spi, const MdLine& line) {
    // A line with fewer than four fields raises no callback at all.
    if (line.fieldCount() < 4) return;
    MdSessionAnswerLine answer;
    DecodeLine(kSessionAnswerLayout, line.text, line.length, &answer);
    TALVOUserLoginInfoRtnField rsp;
    TALVOErrorRtnField err;
    std::memset(&rsp, 0, sizeof rsp);
    std::memset(&err, 0, sizeof err);
    // Both records carry the request ID and account, so the callback can match either to its
    // request.
    rsp.lRequestID = err.requestID = answer.requestID;
    std::memcpy(rsp.accountID, answer.accountID, sizeof rsp.accountID);
    std::memcpy(err.accountID, answer.accountID, sizeof err.accountID);

    if (answer.result == 0) {
        // In UDP mode a successful login starts the port announcement before the program hears of
        // it.
        if (global->mode() == kModeUdp) AnnounceUdpPort(global);
        global->logins().add();
        rsp.loginResult = 0;
        // Success is reported with a null error pointer.
        spi->OnRspUserLogin(&rsp, nullptr);
        return;
    }
    loginErrorText(global, answer.result, answer.accountID, err.errorMsg, sizeof err.errorMsg);
    std::memcpy(rsp.errorMsg, err.errorMsg, sizeof rsp.errorMsg);
    rsp.loginResult = 1;
    // The reported error ID is the result shifted by the table's base, e.g. with a base of 1000 a
    // result of -102 is reported as 898.
    rsp.nErrorID = err.nErrorID = answer.result + MdErrorTable().base();
    spi->OnRspUserLogin(&rsp, &err);
}

void RspUserLogout(TALVOGlobal* global, MdSpi* spi, const MdLine& line) {
    if (line.fieldCount() < 4) return;
    MdSessionAnswerLine answer;
    DecodeLine(kSessionAnswerLayout, line.text, line.length, &answer);
    // In every mode but TCP a successful logout stops the UDP receiver before the callback runs.
    if (global->mode() != kModeTcp && answer.result == 0) StopUdpReceiver(global);
    TALVOUserLogoutInfoRtnField rsp;
    std::memset(&rsp, 0, sizeof rsp);
    rsp.lRequestID = answer.requestID;
    std::memcpy(rsp.accountID, answer.accountID, sizeof rsp.accountID);

    // On success the login is dropped first, then the callback runs, then the combined market data
    // is reset.
    if (answer.result == 0) {
        global->logins().drop();
        spi->OnRspUserLogout(&rsp, nullptr);
        ResetCustomMd(global);
        return;
    }
    TALVOErrorRtnField err;
    std::memset(&err, 0, sizeof err);
    err.requestID = answer.requestID;
    std::memcpy(err.accountID, answer.accountID, sizeof err.accountID);
    // Unlike the login answer, the logout error ID is the raw result, with no table base added.
    err.nErrorID = rsp.nErrorID = answer.result;
    rsp.logoutResult = 1;
    // Only the DUP_LOGOUT code gets its own text; any other failure uses LOGOUT_FAIL, each
    // followed by ":" and the account.
    const CodeMsgPair& entry = answer.result == DUP_LOGOUT.code ? DUP_LOGOUT : LOGOUT_FAIL;
    std::snprintf(err.errorMsg, sizeof err.errorMsg, "%s:%s", entry.text(), answer.accountID);
    std::memcpy(rsp.errorMsg, err.errorMsg, sizeof rsp.errorMsg);
    spi->OnRspUserLogout(&rsp, &err);
    // The combined market data is reset after a failed logout as well as after a successful one.
    ResetCustomMd(global);
}

}  // namespace TALVOAPI
