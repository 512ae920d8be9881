// Wire layouts of the login, logout and trading-day messages, and the dumps of their records.
// The library encodes its requests and decodes the answers with them; the simulator decodes the
// requests and encodes its answers with the same layouts.
#pragma once

#include "public/wire/MessageLayout.h"
#include "talvo/TALVOApiStruct.h"

namespace TALVOAPI {

using LoginRtn = TALVOUserLoginInfoRtnField;

// An accepted login: nErrorID 0, then the session's numbers and exchange times.
inline constexpr auto kLoginAcceptedLayout =
    MakeLayout<LoginRtn>(TALVO_FIELD(LoginRtn, lRequestID), TALVO_FIELD(LoginRtn, accountID),
                         TALVO_FIELD(LoginRtn, nErrorID), TALVO_FIELD(LoginRtn, initLocalOrderID),
                         TALVO_FIELD(LoginRtn, sessionID), TALVO_FIELD(LoginRtn, DCEtime),
                         TALVO_FIELD(LoginRtn, SHFETime), TALVO_FIELD(LoginRtn, CFFEXTime),
                         TALVO_FIELD(LoginRtn, CZCETime), TALVO_FIELD(LoginRtn, INETime),
                         TALVO_FIELD(LoginRtn, loginExtInfo))
        .WithPreset([](LoginRtn* r) { r->sessionID = -1; });

// A refused login: a non-zero nErrorID and its text.
inline constexpr auto kLoginRefusedLayout =
    MakeLayout<LoginRtn>(TALVO_FIELD(LoginRtn, lRequestID), TALVO_FIELD(LoginRtn, accountID),
                         TALVO_FIELD(LoginRtn, nErrorID), TALVO_FIELD(LoginRtn, errorMsg))
        .WithPreset([](LoginRtn* r) { r->sessionID = -1; });

inline constexpr auto kLoginAnswerDump =
    MakeLayout<LoginRtn>(TALVO_FIELD(LoginRtn, lRequestID), TALVO_FIELD(LoginRtn, accountID),
                         TALVO_FIELD(LoginRtn, loginResult),
                         TALVO_FIELD(LoginRtn, initLocalOrderID), TALVO_FIELD(LoginRtn, sessionID),
                         TALVO_FIELD(LoginRtn, nErrorID), TALVO_FIELD(LoginRtn, errorMsg),
                         TALVO_FIELD(LoginRtn, loginExtInfo), TALVO_FIELD(LoginRtn, DCEtime),
                         TALVO_FIELD(LoginRtn, SHFETime), TALVO_FIELD(LoginRtn, CFFEXTime),
                         TALVO_FIELD(LoginRtn, CZCETime), TALVO_FIELD(LoginRtn, INETime));

// The login request's dump leaves the password out.
inline constexpr auto kLoginRequestDump = MakeLayout<TALVOUserLoginField>(
    TALVO_FIELD(TALVOUserLoginField, lRequestID), TALVO_FIELD(TALVOUserLoginField, accountID),
    TALVO_FIELD(TALVOUserLoginField, companyID));

// The trade front's logout request 1052: request number, session number, account.
inline constexpr auto kLogoutRequestLayout = MakeLayout<TALVOUserLogoutField>(
    TALVO_FIELD(TALVOUserLogoutField, lRequestID), TALVO_FIELD(TALVOUserLogoutField, sessionID),
    TALVO_FIELD(TALVOUserLogoutField, accountID));

// The trading-day request 1003 of both fronts: the request number.
inline constexpr auto kTradingDayRequestLayout =
    MakeLayout<TALVOTradingDayField>(TALVO_FIELD(TALVOTradingDayField, lRequestID));

using LogoutRtn = TALVOUserLogoutInfoRtnField;
inline constexpr auto kLogoutAnswerLayout =
    MakeLayout<LogoutRtn>(TALVO_FIELD(LogoutRtn, lRequestID), TALVO_FIELD(LogoutRtn, accountID),
                          TALVO_FIELD(LogoutRtn, nErrorID), TALVO_FIELD(LogoutRtn, errorMsg));

inline constexpr auto kTradingDayLayout = MakeLayout<TALVOTradingDayRtnField>(
    TALVO_FIELD(TALVOTradingDayRtnField, lRequestID), TALVO_FIELD(TALVOTradingDayRtnField, date));

}  // namespace TALVOAPI
