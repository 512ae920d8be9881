// Login, logout and trading-day requests. Any program thread; the answers
// arrive on the callback thread (trader/handlers/LoginHandlers.cpp).
#include <cstdio>
#include <cstring>
#include <string>

#include "common/EncryptOpt.h"
#include "common/ErrorCatalogue.h"
#include "public/protocol/LoginLayouts.h"
#include "public/protocol/MessageCodes.h"
#include "public/rate_control/CAddrConf.h"
#include "public/wire/LayoutCodec.h"
#include "talvo/TALVOTraderApiEx.h"
#include "trader/connection/SendOrder.h"
#include "trader/errors/LocalErrors.h"
#include "trader/flow/TALVOTopicMaster.h"
#include "trader/log/StructFormater.h"
#include "trader/session/CSessionHandle.h"

using namespace TALVOAPI;

namespace {

constexpr int kAccountWidth = 13;

// The private-topic position the front replays from, chosen by the resume type.
int loginTopicID(CSessionHandle& s, const char* account) {
    // Resume type 0 replays from position 0, type 1 from the position the flow file holds for this
    // account, and any other type (2 included) sends -1.
    switch (s.resumeType()) {
        case 0:
            return 0;
        case 1: {
            int topic = 0;
            // Without flow files, or for this one fixed account text, the topic stays 0, the same
            // as a restart.
            if (s.topicMaster() != nullptr && std::strcmp(account, "000000000000") != 0) {
                s.topicMaster()->GetPriTopicID(topic, account);
            }
            return topic;
        }
        default:
            return -1;
    }
}

// Encrypts a text of at most `maxLen` characters; the working copy is wiped.
std::string encryptText(const char* key, const char* text, size_t maxLen) {
    char buf[272] = {};
    // The copy is cut to maxLen characters and never past 255: maxLen 255 gives a size of 256 and
    // maxLen 40 gives 41, so a longer text loses its tail while the rest of buf stays zero.
    std::snprintf(buf, maxLen + 1 < sizeof buf - 16 ? maxLen + 1 : sizeof buf - 16, "%s", text);
    // The buffer goes to encrypt with its full size of 272, and everything past the copied text is
    // zero.
    std::string out = CEncryptOpt::encrypt(key, buf, sizeof buf);
    explicit_bzero(buf, sizeof buf);
    return out;
}

}  // namespace

int CTALVOTraderApiEx::ReqUserLogin(TALVOUserLoginField* req) {
    CSessionHandle& s = *session_;
    if (req == nullptr) return UNKNOWN_ERR.code;
    // Each check that fails returns before anything is sent: first the account width, then a '|',
    // CR or LF in the account.
    if (!AccountDisposs2(s, req->accountID, kAccountWidth, req->lRequestID, trade_code::kLogin)) {
        return LONG_ACCNTID.code;
    }
    if (HasBar(req->accountID)) {
        DoErrorRsp(s, trade_code::kLogin, 0, req->lRequestID, "accountID", req->accountID, "");
        return INVAL_FEILD.code;
    }
    int topic = loginTopicID(s, req->accountID);
    // passwd is one byte wider than the 40 bytes copied into it, so it stays terminated even when
    // the record's field is full.
    char passwd[41] = {};
    std::memcpy(passwd, req->passwd, 40);
    // MAC and IP come from the address configuration and are enciphered with the key stored
    // through setCipherKey.
    std::string mac = encryptText(s.cipherKey(), s.addr().macBuff, 255);
    std::string ip = encryptText(s.cipherKey(), s.addr().ipBuff, 255);
    std::string pwd = encryptText(s.cipherKey(), passwd, 40);
    // Only the plain copy is wiped here; pwd keeps the enciphered text until the function returns.
    explicit_bzero(passwd, sizeof passwd);
    // Not a layout: the password, IP and MAC travel enciphered, the topic comes from the flow
    // file and the two versions are fixed, so most fields are not members of the record.
    char line[1024] = {};
    // The topic from loginTopicID goes last, after an empty field.
    int len =
        std::snprintf(line, sizeof line, "%d|%ld|%s|%s|%s|%s|%d|%s|%s||%d\r\n", trade_code::kLogin,
                      req->lRequestID, "579", "579", req->accountID, pwd.c_str(),
                      static_cast<int>(req->companyID), ip.c_str(), mac.c_str(), topic);
    int rv = send_order(s, line, static_cast<size_t>(len), SendLog::CodeOnly);
    // The dump lists the record's members and adds the topic and the send result, since neither is
    // a member.
    if (s.dumpsEnabled()) {
        StructFormater f;
        DumpBegin(f.stream(), "TALVOUserLoginField");
        DumpMembers(f.stream(), kLoginRequestDump, *req);
        DumpValue(f.stream(), "iTopicID", topic);
        DumpValue(f.stream(), "rv", rv);
        DumpEnd(f.stream(), "TALVOUserLoginField");
        f.writeTo(s);
    }
    return rv;
}

int CTALVOTraderApiEx::ReqUserLogout(TALVOUserLogoutField* req) {
    CSessionHandle& s = *session_;
    if (req == nullptr) return UNKNOWN_ERR.code;
    if (!AccountDisposs2(s, req->accountID, kAccountWidth, req->lRequestID, trade_code::kLogout)) {
        return LONG_ACCNTID.code;
    }
    if (HasBar(req->accountID)) {
        DoErrorRsp(s, trade_code::kLogout, 0, req->lRequestID, "accountID", req->accountID, "");
        return INVAL_FEILD.code;
    }
    // With no login held, the logout is answered locally with a DUP_LOGOUT line and nothing
    // reaches the front.
    if (!s.logins().any()) {
        queueLine(s, "%d|%ld|%s|%d|%s\r\n", trade_code::kLogout, req->lRequestID, req->accountID,
                  DUP_LOGOUT.code, DUP_LOGOUT.text());
        return DUP_LOGOUT.code;
    }
    char line[512];
    const int len = EncodeLine(kLogoutRequestLayout, trade_code::kLogout, *req, line, sizeof line);
    // When encoding yields a length of 0 or below, the request returns -1 without sending.
    return len > 0 ? send_order(s, line, static_cast<size_t>(len)) : -1;
}

// The trading-day request has no account, bar or login check: the record is encoded and sent as it
// is.
int CTALVOTraderApiEx::ReqTradingDay(TALVOTradingDayField* req) {
    if (req == nullptr) return UNKNOWN_ERR.code;
    char line[64];
    const int len =
        EncodeLine(kTradingDayRequestLayout, trade_code::kTradingDay, *req, line, sizeof line);
    return len > 0 ? send_order(*session_, line, static_cast<size_t>(len)) : -1;
}
