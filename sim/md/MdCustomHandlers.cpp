// The md front's combined market data: the combination check (1010) and the leg quotes
// (1018). A logged-in session's combination is accepted when it names two or three listed
// instruments of one exchange (three of one product); the front then sends a 1018 line for
// each leg whenever the leg's price moves (every feed round, or publishLegQuote). A front
// configured without combined market data answers 1010 with a short 1018 line.
// Handlers run on the io thread; publishLegQuote on any thread.
#include <cstdio>
#include <string>
#include <vector>

#include "common/ErrorCatalogue.h"
#include "public/protocol/CustomMdLayouts.h"
#include "public/protocol/MarketDataLayout.h"
#include "public/protocol/MessageCodes.h"
#include "public/wire/LayoutCodec.h"
#include "sim/md/MdFront.h"
#include "sim/md/MdHandlers.h"
#include "sim/net/FrontSession.h"
#include "sim/net/LineDispatcher.h"
#include "sim/net/LineFields.h"
#include "sim/trade/TradeLines.h"

namespace talvo::sim {

namespace md_code = TALVOAPI::md_code;

namespace {

// Splits at each separator: "A<sep>B" gives {A, B}, an empty list gives one empty leg, and a
// trailing separator gives an empty last leg.
std::vector<std::string> splitLegs(const std::string& list) {
    std::vector<std::string> legs;
    size_t start = 0;
    for (;;) {
        const size_t comma = list.find(TALVOAPI::kLegSeparator, start);
        // When no separator remains, comma is npos and substr takes the rest of the list.
        legs.push_back(list.substr(start, comma - start));
        if (comma == std::string::npos) return legs;
        start = comma + 1;
    }
}

// Takes the letters before the first digit, so "IF2612" gives "IF"; a name without digits is its
// own product.
std::string productOf(const std::string& leg) {
    return leg.substr(0, leg.find_first_of("0123456789"));
}

// Listed legs of one exchange; a butterfly's of one product.
bool venueAccepts(MdFront& front, const std::vector<std::string>& legs) {
    if (legs.size() != 2 && legs.size() != 3) return false;
    std::string exchange;
    for (const std::string& leg : legs) {
        const MdSubscriptions::Entry e = front.subscriptions().classify(leg);
        if (e.kind != MdSubscriptions::EntryKind::Instrument) return false;
        if (!exchange.empty() && e.exchange != exchange) return false;
        exchange = e.exchange;
    }
    if (legs[0] == legs[1]) return false;
    // Two legs of any product pass; three must share one product, e.g. IF2612, IF2703 and IF2706
    // on one exchange.
    return legs.size() == 2 ||
           (productOf(legs[0]) == productOf(legs[1]) && productOf(legs[1]) == productOf(legs[2]));
}

std::string encodeLine(const TALVOAPI::CustomCheckAnswerLine& answer) {
    char line[1024];
    const int len = TALVOAPI::EncodeLine(TALVOAPI::kCustomCheckAnswerLayout, md_code::kCustomCheck,
                                         answer, line, sizeof line);
    // Drops the last two characters EncodeLine wrote; a result under 2, a failure included, gives
    // an empty line.
    return len < 2 ? std::string() : std::string(line, static_cast<size_t>(len) - 2);
}

void check(MdFront& front, FrontSession& session, const LineFields& f) {
    // Zero-initialised, so fields the decode leaves unset read as 0 or empty, giving requestID 0
    // on an undecodable line.
    TALVOAPI::CustomCheckRequestLine request{};
    const std::string text(f.line());
    TALVOAPI::DecodeLine(TALVOAPI::kCustomCheckRequestLayout, text.c_str(), text.size(), &request);
    // Tested before the login, so a front without combined market data answers any session, logged
    // in or not, with a 1018 line that carries only the request ID.
    if (!front.config().combinedMarketData) {
        session.sendLine(std::to_string(md_code::kCustomLegQuote) + "|" +
                         std::to_string(request.requestID));
        return;
    }
    if (session.account().empty()) {
        session.sendLine(std::to_string(md_code::kErrorReturn) + "|" +
                         std::to_string(request.requestID) + "|" +
                         std::to_string(TALVOAPI::NOT_LOGIN.code) + "|" +
                         catalogueText(TALVOAPI::NOT_LOGIN, false));
        return;
    }
    const std::vector<std::string> legs = splitLegs(request.legs);
    TALVOAPI::CustomCheckAnswerLine answer{};
    answer.requestID = request.requestID;
    answer.operation = request.operation;
    copyText(answer.legs, std::string(request.legs));
    // The answer echoes the request ID, operation and legs; the verdict depends only on the legs,
    // not on the operation.
    answer.verdict =
        venueAccepts(front, legs) ? TALVOAPI::kCustomAccepted : TALVOAPI::kCustomRejected;
    if (answer.verdict == TALVOAPI::kCustomAccepted) {
        // Any operation other than subscribe removes; the results of add and remove are ignored,
        // so a repeated subscribe or a removal of absent legs is still answered as accepted.
        if (request.operation == TALVOAPI::kCustomSubscribe) {
            front.combinations().add(session.id(), legs, request.requestID);
        } else {
            front.combinations().remove(session.id(), legs);
        }
    }
    session.sendLine(encodeLine(answer));
}

}  // namespace

size_t MdFront::publishLegQuote(const TALVODepthMarketDataField& snapshot) {
    TALVOAPI::LegQuoteWireLine wire{};
    copyText(wire.instrumentID, std::string(snapshot.instrumentID));
    copyText(wire.exchangeID, std::string(snapshot.exchangeID));
    // Prices get four decimals, e.g. a bid of 3500.2 for 3, an ask of 3500.4 for 1 and a last of
    // 3500.2 give "3500.2000,3,3500.4000,1,3500.2000"; snprintf cuts the text at the field's size.
    std::snprintf(wire.values, sizeof wire.values, "%.4f,%d,%.4f,%d,%.4f", snapshot.BidPrice1,
                  snapshot.BidVolume1, snapshot.AskPrice1, snapshot.AskVolume1, snapshot.lastPrice);
    size_t sent = 0;
    for (const auto& [id, requestID] : combinations_.followers(snapshot.instrumentID)) {
        auto info = session(id);
        // Followers stay listed until forget runs, so sessions already closed or logged out are
        // skipped here.
        if (!info || !info->open || info->account.empty()) continue;
        wire.requestID = requestID;
        char line[1024];
        const int len = TALVOAPI::EncodeLine(TALVOAPI::kLegQuoteLayout, md_code::kCustomLegQuote,
                                             wire, line, sizeof line);
        // Unlike encodeLine, the full encoded length goes to send; only successful sends are
        // counted.
        if (len > 0) sent += send(id, std::string(line, static_cast<size_t>(len))) ? 1 : 0;
    }
    return sent;
}

void MdFront::publishLegQuotes(const std::vector<MdFeedLine>& lines) {
    for (const MdFeedLine& line : lines) {
        TALVODepthMarketDataField snapshot;
        // Feed lines that do not decode as market data are skipped.
        if (TALVOAPI::DecodeMarketDataLine(line.line.c_str(), line.line.size(), &snapshot)) {
            publishLegQuote(snapshot);
        }
    }
}

void registerMdCustomHandlers(LineDispatcher& table, MdFront& front) {
    // The handler holds front by reference, so the front must outlive the table.
    table.set(md_code::kCustomCheck,
              [&front](FrontSession& session, const LineFields& f) { check(front, session, f); });
}

}  // namespace talvo::sim
