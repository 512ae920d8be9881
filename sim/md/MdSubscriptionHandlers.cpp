// The md front's subscription handlers: market data (1011 in the "tcp" mode, 1013 in the
// "udp" mode, 1012 to unsubscribe) and quote-request notices (1120, 1130). Each entry of a
// logged-in session is answered on a line of its own; unknown instruments of a market-data
// request share one 1016/1017 line, those of a quote-request request get error lines.
// Answers are encoded with the library's own layouts. Handlers run on the io thread.
#include <string>
#include <vector>

#include "common/ErrorCatalogue.h"
#include "public/protocol/MessageCodes.h"
#include "public/protocol/SubscriptionLayouts.h"
#include "sim/md/MdFront.h"
#include "sim/md/MdHandlers.h"
#include "sim/net/FrontSession.h"
#include "sim/net/LineDispatcher.h"
#include "sim/net/LineFields.h"
#include "sim/trade/TradeLines.h"

namespace talvo::sim {

namespace md_code = TALVOAPI::md_code;

namespace {

using Kind = MdSubscriptions::EntryKind;

// True only when the session's hello has arrived and carried language 0; before any hello this is
// false, and catalogueText gets false as its language flag.
bool chinese(const FrontSession& session) {
    const ClientHello hello = session.hello();
    return hello.received && hello.language == 0;
}

// Whole exchanges and "*" are reported with type 0, instruments with 1.
int typeOf(Kind kind) { return kind == Kind::Instrument ? 1 : 0; }

// Encodes one answer record with the library's layout into a 512-byte buffer and drops the last
// two characters, because sendLine appends "\r\n" itself; any length below 2 gives an empty
// string, which sendLine still sends as a bare line ending.
template <class L>
std::string encode(const L& layout, int code, const typename L::Record& record) {
    char line[512];
    const int len = TALVOAPI::EncodeLine(layout, code, record, line, sizeof line);
    return len < 2 ? std::string() : std::string(line, static_cast<size_t>(len) - 2);
}

// Subscriptions need a logged-in session; others get the error return 1028.
bool loggedIn(FrontSession& session, long requestID) {
    // A session counts as logged in once an account is set on it; without one, the reply is
    // "1028|<requestID>|<NOT_LOGIN code>|<catalogue text>" and the caller stops.
    if (!session.account().empty()) return true;
    session.sendLine(std::to_string(md_code::kErrorReturn) + "|" + std::to_string(requestID) + "|" +
                     std::to_string(TALVOAPI::NOT_LOGIN.code) + "|" +
                     catalogueText(TALVOAPI::NOT_LOGIN, chinese(session)));
    return false;
}

// Field 1 is the request ID and fields 2 onward are entries; empty entries are skipped and not
// counted. Every code but kUnsubscribe subscribes, so kSubscribe and kSubscribeMore behave alike
// here.
void marketData(MdFront& front, FrontSession& session, const LineFields& f, int code) {
    const long requestID = f.number(1);
    if (!loggedIn(session, requestID)) return;
    const bool subscribe = code != md_code::kUnsubscribe;
    std::string unknown;
    size_t entries = 0;
    for (size_t i = 2; i < f.size(); ++i) {
        const std::string entry = f.text(i);
        if (entry.empty()) continue;
        ++entries;
        const MdSubscriptions::Entry e = front.subscriptions().classify(entry);
        // Unknown entries get no line of their own; they collect as "|X|Y" for the single failure
        // line sent after the loop.
        if (e.kind == Kind::Unknown) {
            unknown += "|" + entry;
            continue;
        }
        TALVOAPI::MdSubscriptionAnswerLine answer{};
        answer.requestID = requestID;
        copyText(answer.instrumentID, entry);
        copyText(answer.exchangeID, e.exchange);
        answer.instrumentType = typeOf(e.kind);
        if (subscribe) {
            // The result (whether it was already subscribed) is ignored, so a repeated entry is
            // answered again and counted again by marketDataSubscribed.
            front.subscriptions().subscribe(session.id(), MdTopic::MarketData, entry);
        } else {
            const bool had =
                front.subscriptions().unsubscribe(session.id(), MdTopic::MarketData, entry);
            // Set to 1 when the session had no such subscription; the answer line is sent either
            // way.
            answer.notSubscribed = had ? 0 : 1;
            // The library drops every combination on a wildcard's answer; so does the front.
            if (e.kind != Kind::Instrument) front.combinations().forget(session.id());
        }
        session.sendLine(encode(TALVOAPI::kSubscriptionAnswerLayout, code, answer));
        if (subscribe) front.marketDataSubscribed();
    }
    // Sent once, after all answers: entries "rb2405" (listed) and "XYZ" (unknown) under request 7
    // give one answer for rb2405, then "<failed code>|7|XYZ"; a request with no non-empty entry
    // gets "<failed code>|7" alone.
    if (!unknown.empty() || entries == 0) {
        const int failed = subscribe ? md_code::kSubscribeFailed : md_code::kUnsubscribeFailed;
        session.sendLine(std::to_string(failed) + "|" + std::to_string(requestID) + unknown);
    }
}

// Here each unknown entry, and on unsubscribe each entry the session did not hold, gets its own
// error line and no answer line; a request with no non-empty entry gets one EMPTY_CONTRACT error
// with an empty instrument.
void quoteRequests(MdFront& front, FrontSession& session, const LineFields& f, int code) {
    const long requestID = f.number(1);
    if (!loggedIn(session, requestID)) return;
    const bool subscribe = code == md_code::kQuoteSubscribe;
    auto refuse = [&](const TALVOAPI::CodeMsgPair& entry, const std::string& instrument) {
        TALVOErrorRtnField error{};
        error.requestID = requestID;
        error.sessionID = session.sessionNumber();
        copyText(error.accountID, session.account());
        error.nErrorID = entry.code;
        error.localOrderID = error.zphOrderID = -1;
        copyText(error.errorMsg, catalogueText(entry, chinese(session), instrument));
        copyText(error.instrumentID, instrument);
        // Sent with send, not sendLine, so errorLine's result goes out unchanged with no line
        // ending added.
        session.send(errorLine(code, error));
    };
    size_t entries = 0;
    for (size_t i = 2; i < f.size(); ++i) {
        const std::string entry = f.text(i);
        if (entry.empty()) continue;
        ++entries;
        const MdSubscriptions::Entry e = front.subscriptions().classify(entry);
        if (e.kind == Kind::Unknown) {
            refuse(TALVOAPI::INVAL_CONTRACT, entry);
            continue;
        }
        if (subscribe) {
            front.subscriptions().subscribe(session.id(), MdTopic::QuoteRequests, entry);
        } else if (!front.subscriptions().unsubscribe(session.id(), MdTopic::QuoteRequests,
                                                      entry)) {
            refuse(TALVOAPI::NO_SUBED_CONT, entry);
            continue;
        }
        TALVOSpecificInstrumentField answer{};
        answer.lRequestID = requestID;
        copyText(answer.instrumentID, entry);
        copyText(answer.exchangeID, e.exchange);
        answer.instrumentType = typeOf(e.kind);
        session.sendLine(encode(TALVOAPI::kQuoteSubscriptionAnswerLayout, code, answer));
    }
    if (entries == 0) refuse(TALVOAPI::EMPTY_CONTRACT, "");
}

}  // namespace

// front is captured by reference and must outlive the table's handlers; each handler captures its
// own code, so one function serves several codes, and kSubscribeMore reaches marketData and
// subscribes like kSubscribe.
void registerMdSubscriptionHandlers(LineDispatcher& table, MdFront& front) {
    for (int code : {md_code::kSubscribe, md_code::kSubscribeMore, md_code::kUnsubscribe}) {
        table.set(code, [&front, code](FrontSession& session, const LineFields& f) {
            marketData(front, session, f, code);
        });
    }
    for (int code : {md_code::kQuoteSubscribe, md_code::kQuoteUnsubscribe}) {
        table.set(code, [&front, code](FrontSession& session, const LineFields& f) {
            quoteRequests(front, session, f, code);
        });
    }
}

}  // namespace talvo::sim
