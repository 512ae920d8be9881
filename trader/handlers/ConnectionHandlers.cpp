// Handlers of the connection's own messages: the version-check answer (1002),
// heartbeats (1000), the connection-lost line (1008), the front's session end
// (1009) and the front's error message (1028). Callback thread only.
#include <apr_time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/EncryptOpt.h"
#include "common/ErrorCatalogue.h"
#include "public/link/FrontLink.h"
#include "public/rate_control/CRateControl.h"
#include "public/wire/LayoutCodec.h"
#include "talvo/TALVOTraderApi.h"
#include "trader/TraderVersion.h"
#include "trader/errors/LocalErrors.h"
#include "trader/log/StructFormater.h"
#include "trader/session/CSessionHandle.h"
#include "trader/tasks/CRecvTask.h"

namespace TALVOAPI {

namespace {

// The front's version-check answer, fields after the code.
struct CheckConnectAnswer {
    // The members are filled in the order the layout below lists them.
    char frontKind[256];
    char keyText[256];
    int queryCount;
    int orderCount;
    long queryWindow;
    long orderWindow;
    int minApiVersion;
    char frontVersion[256];
    char queryInterval[256];
};

// The layout gives the order of the fields on the line after the code. Reordering it changes which
// text lands in which member.
constexpr auto kCheckConnectLayout = MakeLayout<CheckConnectAnswer>(
    TALVO_FIELD(CheckConnectAnswer, frontKind), TALVO_FIELD(CheckConnectAnswer, keyText),
    TALVO_FIELD(CheckConnectAnswer, queryCount), TALVO_FIELD(CheckConnectAnswer, orderCount),
    TALVO_FIELD(CheckConnectAnswer, queryWindow), TALVO_FIELD(CheckConnectAnswer, orderWindow),
    TALVO_FIELD(CheckConnectAnswer, minApiVersion), TALVO_FIELD(CheckConnectAnswer, frontVersion),
    TALVO_FIELD(CheckConnectAnswer, queryInterval));

// These are the results handed to setCheckResult. 0 means the check passed.
constexpr int kCheckPassed = 0;
constexpr int kApiTooOld = 1;
constexpr int kFrontTooOld = 2;
constexpr int kNotTradeFront = 3;

}  // namespace

// A heartbeat's content is ignored; it only wakes the link monitor.
void CRecvTask::RtnHeartBeat(char*, int) { session_->link().wakeMonitor(); }

// The front kind must be "FRONT_TRADE". The rate rule is then configured even if a version check
// fails afterwards. After that, minApiVersion of 16 or more fails as API too old, and a front
// major of 14 or less fails as front too old. Example: frontVersion "15.3" gives major 15 and
// minor 3 and passes; "14.9" gives major 14 and fails with LOW_FRONT.
void CRecvTask::RtnCheckConnect(char* line, int len) {
    CSessionHandle& s = *session_;
    CheckConnectAnswer answer;
    DecodeLine(kCheckConnectLayout, line, static_cast<size_t>(len), &answer);
    TALVOErrorRtnField err;
    std::memset(&err, 0, sizeof err);
    err.nErrorID = -1;
    const CodeMsgPair* failure = nullptr;
    if (std::strcmp(answer.frontKind, "FRONT_TRADE") != 0) {
        failure = &INVAL_TD_FRONT;
        std::snprintf(err.errorMsg, sizeof err.errorMsg, "%s", INVAL_TD_FRONT.text());
        s.setCheckResult(kNotTradeFront);
    } else {
        s.rateRule().configure(answer.queryCount, answer.orderCount, answer.queryWindow,
                               answer.orderWindow);
        // atoi stops at the dot, so "15.3" gives 15. Empty or non-numeric text gives 0, which
        // fails the front-version check.
        int major = std::atoi(answer.frontVersion);
        s.setFrontMajor(major);
        const char* dot = std::strchr(answer.frontVersion, '.');
        // The minor is set only when the dot follows at least one character, so ".5" leaves it
        // unset.
        if (dot != nullptr && dot != answer.frontVersion) s.setFrontMinor(std::atoi(dot + 1));
        // An empty interval keeps the session's current query interval.
        if (answer.queryInterval[0] != '\0') s.setQueryInterval(std::atoi(answer.queryInterval));
        if (answer.minApiVersion >= 16) {
            failure = &LOW_API;
            std::snprintf(err.errorMsg, sizeof err.errorMsg, "%s v%d", LOW_API.text(),
                          kTraderApiMajor);
            s.setCheckResult(kApiTooOld);
        } else if (major <= 14) {
            failure = &LOW_FRONT;
            FormatCatalogueText(err.errorMsg, sizeof err.errorMsg, LOW_FRONT, major);
            s.setCheckResult(kFrontTooOld);
        } else {
            std::string key = CEncryptOpt::MykeyDisposs(answer.keyText, 16);
            s.setCipherKey(key.c_str());
            s.setCheckResult(kCheckPassed);
            // apr_sleep takes microseconds, so this waits 1 ms before the link is told the check
            // was answered.
            apr_sleep(1000);
            s.link().checkAnswered(true);
            spi_->OnFrontConnected();
            return;
        }
    }
    // Every branch that reaches this point has set failure, so the dereference always has a
    // target.
    err.nErrorID = failure->code;
    apr_sleep(1000);
    s.link().checkAnswered(false);
    spi_->OnRtnErrorMsg(&err);
}

void CRecvTask::RtnDisFrontConnected(char* line, int len) {
    CSessionHandle& s = *session_;
    int reason = -1;
    // The reason is the number after the first '|' within len bytes. For "x|4097" it is 4097; with
    // no bar it stays -1.
    const char* bar = static_cast<const char*>(std::memchr(line, '|', static_cast<size_t>(len)));
    if (bar != nullptr) reason = std::atoi(bar + 1);
    spi_->OnFrontDisconnected(reason);
    // The monitor is woken only when the session no longer reports itself as connected.
    if (!s.connected()) s.link().wakeMonitor();
    if (s.dumpsEnabled()) {
        char dump[160];
        std::snprintf(dump, sizeof dump,
                      "\r\n##### OnFrontDisconnected \r\nnReason=[%d]\r\n #####\r\n", reason);
        s.TD_LOG2(4, dump);
    }
}

// A session ID of -1 is what the login handler replaces on the next accepted login.
void CRecvTask::RtnFrontDisconnInfo(char*, int) { session_->setSessionID(-1); }

void CRecvTask::RtnErrorMsg(char* line, int len) {
    TALVOErrorRtnField err;
    std::memset(&err, 0, sizeof err);
    // Decoding depends on the front major version stored by RtnCheckConnect.
    CErrMsgRsp::SpiFromFront(&err, line, len, session_->frontMajor());
    spi_->OnRtnErrorMsg(&err);
    DumpError(*session_, err, "RtnErrorMsg");
}

}  // namespace TALVOAPI
