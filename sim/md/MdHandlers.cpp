// The md front's answers: check-connect, heartbeat, login, logout and trading day (the
// subscriptions are in MdSubscriptionHandlers.cpp). Answer
// lines are encoded with the library's own layouts, so both sides share one description.
#include "sim/md/MdHandlers.h"

#include <cstdio>
#include <cstring>

#include "public/protocol/MdAnswerLayouts.h"
#include "public/protocol/MessageCodes.h"
#include "sim/md/MdFront.h"
#include "sim/net/FrontSession.h"
#include "sim/net/LineDispatcher.h"
#include "sim/net/LineFields.h"

namespace talvo::sim {

namespace md_code = TALVOAPI::md_code;

namespace {

// Returns the line without the encoder's last two characters, matching snapshotLine. A length
// under two gives an empty string.
template <class L>
std::string encode(const L& layout, int code, const typename L::Record& record) {
    char line[1024];
    const int len = TALVOAPI::EncodeLine(layout, code, record, line, sizeof line);
    return len < 2 ? std::string() : std::string(line, static_cast<size_t>(len) - 2);
}

void copyText(char* out, size_t cap, std::string_view text) {
    // "%.*s" takes the view's size, so the text needs no NUL. It is cut to cap-1 characters.
    std::snprintf(out, cap, "%.*s", static_cast<int>(text.size()), text.data());
}

// 1055|request|account|result (also 1056).
std::string sessionAnswer(int code, const LineFields& f, size_t accountField, int result) {
    // requestID comes from field 1 and the account from accountField, which is 4 for login and 3
    // for logout, following the field orders noted at their handlers.
    TALVOAPI::MdSessionAnswerLine answer{};
    answer.requestID = f.number(1);
    copyText(answer.accountID, sizeof answer.accountID, f[accountField]);
    answer.result = result;
    return encode(TALVOAPI::kSessionAnswerLayout, code, answer);
}

}  // namespace

// A passing answer is built first and each mode changes one field. NoAnswer returns an empty
// string, which the check handler treats as staying silent.
std::string mdCheckAnswerLine(const MdFrontConfig& config) {
    TALVOAPI::MdCheckAnswerLine answer{};
    copyText(answer.key, sizeof answer.key, config.keyText);
    copyText(answer.frontKind, sizeof answer.frontKind, "MD");
    answer.minApiVersion = 15;
    answer.frontVersion = 15;
    copyText(answer.tradingDay, sizeof answer.tradingDay, config.tradingDay);
    switch (config.checkReply) {
        case MdCheckReply::NoAnswer:
            return {};
        case MdCheckReply::NotMdFront:
            copyText(answer.frontKind, sizeof answer.frontKind, "TRADE");
            break;
        case MdCheckReply::ApiTooOld:
            answer.minApiVersion = 16;
            break;
        case MdCheckReply::FrontTooOld:
            answer.frontVersion = 14;
            break;
        case MdCheckReply::Pass:
            break;
    }
    return encode(TALVOAPI::kCheckAnswerLayout, md_code::kCheckConnect, answer);
}

// Each handler reads front.config() per line, so updateConfig changes apply to the next request.
// Capturing front by reference holds because the table is a member of that front.
void registerMdHandlers(LineDispatcher& table, MdFront& front) {
    table.set(md_code::kHeartbeat, [&front](FrontSession& session, const LineFields&) {
        if (front.config().answerHeartbeat) session.sendLine(std::to_string(md_code::kHeartbeat));
    });

    // 1002|API version|language|client kind|-1
    table.set(md_code::kCheckConnect, [&front](FrontSession& session, const LineFields& f) {
        // The client's hello is recorded even when the configured reply is silence.
        session.setHello(clientHelloFrom(f));
        const MdFrontConfig config = front.config();
        const std::string answer = mdCheckAnswerLine(config);
        if (answer.empty()) return;
        session.sendLine(answer);
        // The trading-day push follows only a passing check. A failing one leaves the client
        // nothing more to act on.
        if (config.checkReply == MdCheckReply::Pass && config.announceTradingDay) {
            TALVOAPI::MdTradingDayPushLine push{};
            copyText(push.tradingDay, sizeof push.tradingDay, config.tradingDay);
            session.sendLine(encode(TALVOAPI::kTradingDayPushLayout, md_code::kTradingDay, push));
        }
    });

    // 1055|request|579|864|account|enciphered password|15
    table.set(md_code::kLogin, [&front](FrontSession& session, const LineFields& f) {
        const int result = front.config().loginResult;
        // The account is set only on acceptance. A non-empty account is what publishing takes as
        // logged in, so a refused login receives no market data.
        if (result == 0) session.setAccount(f.text(4));
        session.sendLine(sessionAnswer(md_code::kLogin, f, 4, result));
    });

    // 1056|request|579|account
    table.set(md_code::kLogout, [&front](FrontSession& session, const LineFields& f) {
        const int result = front.config().logoutResult;
        // A refused logout keeps the account, subscriptions, UDP port and combinations as they
        // were.
        if (result == 0) {
            session.setAccount("");
            front.subscriptions().forget(session.id());  // a logout ends every subscription
            front.setUnicastPort(session.id(), 0);       // and the UDP feed
            front.combinations().forget(session.id());
        }
        session.sendLine(sessionAnswer(md_code::kLogout, f, 3, result));
    });

    // 1003|request
    table.set(md_code::kTradingDay, [&front](FrontSession& session, const LineFields& f) {
        TALVOTradingDayRtnField answer{};
        answer.lRequestID = f.number(1);
        copyText(answer.date, sizeof answer.date, front.config().tradingDay);
        session.sendLine(encode(TALVOAPI::kTradingDayAnswerLayout, md_code::kTradingDay, answer));
    });

    // 1014|port: a "udp" mode session's market-data port; answered 1014|port|0, or 1 (refused)
    // for a port of the configuration's refused list or one that is not a port.
    table.set(md_code::kUdpPort, [&front](FrontSession& session, const LineFields& f) {
        // Example: "1014|70000" is above 65535 and answered "1014|70000|1", with no port stored. A
        // port of 0 or less is refused the same way.
        const long port = f.number(1);
        const bool refused = port <= 0 || port > 65535 ||
                             front.config().udp.refusedPorts.count(static_cast<int>(port)) != 0;
        if (!refused) front.setUnicastPort(session.id(), static_cast<int>(port));
        session.sendLine(std::to_string(md_code::kUdpPort) + "|" + std::to_string(port) + "|" +
                         (refused ? "1" : "0"));
    });

    // The subscription and custom handlers go into this same table, so lines for those codes
    // dispatch like the ones above.
    registerMdSubscriptionHandlers(table, front);
    registerMdCustomHandlers(table, front);
}

}  // namespace talvo::sim
