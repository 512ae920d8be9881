// Login (1055), logout (1056) and trading-day (1003) requests of an md instance. Called on
// program threads; each returns at once with the send result or a local refusal, which is also
// queued as a 1028 line (raised through OnRtnErrorMsg).
#include <cstring>

#include "common/EncryptOpt.h"
#include "common/ErrorCatalogue.h"
#include "mdapi/connection/BufferSend.h"
#include "mdapi/global/LocalLines.h"
#include "mdapi/global/TALVOGlobal.h"
#include "mdapi/subscriptions/SubscriptionFilter.h"
#include "public/protocol/LoginLayouts.h"
#include "public/protocol/MessageCodes.h"
#include "public/wire/LayoutCodec.h"
#include "public/wire/LineFormat.h"
#include "talvo/TALVOMdApiEx.h"

namespace TALVOZEPHRAMDAPI {

using namespace TALVOAPI;

namespace {

constexpr size_t kAccountChars = 12;

bool udpOnlyMode(TALVOGlobal* g) {
    const int mode = g->mode();
    return mode == kModeUdpBroadcast || mode == kModeUdpMulticast;
}

// Left-pads the account ID with '0' to 12 characters in place. 0, or the refusal code after
// queuing its error line.
int normaliseAccount(TALVOGlobal* g, char (&account)[13], long requestID) {
    const size_t len = ::strnlen(account, sizeof account);
    if (len > kAccountChars) {
        QueueLocalLine(g, "%d|%ld|%d|%s\r\n", md_code::kErrorReturn, requestID, LONG_ACCNTID.code,
                       LONG_ACCNTID.text());
        return LONG_ACCNTID.code;
    }
    if (len < kAccountChars) {
        std::memmove(account + (kAccountChars - len), account, len);
        std::memset(account, '0', kAccountChars - len);
        account[kAccountChars] = '\0';
    }
    // A line break would start a second request after the login line.
    if (std::strpbrk(account, "|\r\n") != nullptr) {
        char text[128];
        FormatCatalogueText(text, sizeof text, INVAL_FEILD, "accountID");
        QueueLocalLine(g, "%d|%d|%d|%s\r\n", md_code::kErrorReturn, static_cast<int>(requestID),
                       INVAL_FEILD.code, text);
        return INVAL_FEILD.code;
    }
    return 0;
}

}  // namespace

int TALVOMdAPIEx::ReqUserLogin(TALVOUserLoginField* req) {
    if (req == nullptr) return -1;
    TALVOGlobal* g = global_;
    if (const int refused = normaliseAccount(g, req->accountID, req->lRequestID)) return refused;
    if (udpOnlyMode(g)) {
        QueueLocalLine(g, "%d|%ld|%s|%d\r\n", md_code::kLogin, req->lRequestID, req->accountID, 0);
        return 0;
    }
    if (!g->isConnected()) return -1;

    char key[TALVOGlobal::kSessionKeyCap];
    g->copySessionKey(key, sizeof key);
    char plain[48] = {};
    std::memcpy(plain, req->passwd, ::strnlen(req->passwd, sizeof req->passwd - 1));
    char cipher[96];
    if (CEncryptOpt::encryptTo(key, plain, sizeof plain, cipher, sizeof cipher) < 0) return -1;
    std::memset(plain, 0, sizeof plain);

    // Not a layout: the password travels enciphered and the client kinds and version are fixed.
    char line[512];
    const int len = FormatLine(line, sizeof line, "%d|%ld|%d|%d|%s|%s|%d\r\n", md_code::kLogin,
                               req->lRequestID, 579, 864, req->accountID, cipher, kMdApiVersion);
    if (len < 0) return -1;
    // The instance log never shows the password, not even enciphered.
    char trace[128];
    FormatLine(trace, sizeof trace, "|%ld|%d|%d|%s|******|%d", req->lRequestID, 579, 864,
               req->accountID, kMdApiVersion);
    return BufferSend(g, line, static_cast<size_t>(len), trace);
}

int TALVOMdAPIEx::ReqUserLogout(TALVOUserLogoutField* req) {
    if (req == nullptr) return -1;
    TALVOGlobal* g = global_;
    if (const int refused = normaliseAccount(g, req->accountID, req->lRequestID)) return refused;
    if (udpOnlyMode(g)) {
        QueueLocalLine(g, "%d|%ld|%s|%d\r\n", md_code::kLogout, req->lRequestID, req->accountID, 0);
        g->filter().clear();
        return 0;
    }
    if (!g->isConnected()) return -1;
    // Not a layout: the fixed client kind 579 sits between the record's members.
    char line[128];
    const int len = FormatLine(line, sizeof line, "%d|%ld|%d|%s\r\n", md_code::kLogout,
                               req->lRequestID, 579, req->accountID);
    return len < 0 ? -1 : BufferSend(g, line, static_cast<size_t>(len));
}

int TALVOMdAPIEx::ReqTradingDay(TALVOTradingDayField* req) {
    if (req == nullptr) return -1;
    TALVOGlobal* g = global_;
    if (udpOnlyMode(g)) return 0;
    char line[64];
    const int len =
        EncodeLine(kTradingDayRequestLayout, md_code::kTradingDay, *req, line, sizeof line);
    return len < 0 ? -1 : BufferSend(g, line, static_cast<size_t>(len));
}

}  // namespace TALVOZEPHRAMDAPI
