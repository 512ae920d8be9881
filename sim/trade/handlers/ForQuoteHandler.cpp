// Quote request (1221|request|account|instrument): a session logged in with the account asks
// the market makers for a quote on a listed instrument. The answer "1221|request|quote
// number|account" goes to the session first, then the return 223 of its own request; the
// notice 120 (quote ID = the quote number) goes through the venue link to every md session
// subscribed to quote requests of the instrument. A refusal (NOT_LOGIN, INVAL_CONTRACT) is a
// 1221 error line.
#include <atomic>
#include <memory>

#include "common/ErrorCatalogue.h"
#include "public/protocol/MessageCodes.h"
#include "public/protocol/QuoteRequestLayouts.h"
#include "sim/link/VenueLink.h"
#include "sim/net/LineDispatcher.h"
#include "sim/trade/TradeFront.h"
#include "sim/trade/TradeHandlers.h"
#include "sim/trade/handlers/HandlerSupport.h"

namespace talvo::sim {

namespace trade_code = TALVOAPI::trade_code;

namespace {

constexpr short kQuoteRequestSource = 1;  // reported in 120: asked at the trade front

}  // namespace

void registerForQuoteHandler(LineDispatcher& table, TradeFront& front) {
    auto nextQuote = std::make_shared<std::atomic<long>>(1);
    table.set(
        trade_code::kForQuote, [&front, nextQuote](FrontSession& session, const LineFields& f) {
            const TALVOForQuoteField request = decodeRequest(TALVOAPI::kForQuoteRequestLayout, f);
            const long requestID = request.lRequestID;
            const std::string given = request.accountID;
            const std::string instrument = request.instrumentID;
            auto refuse = [&](const TALVOAPI::CodeMsgPair& entry) {
                session.send(refusalLine(trade_code::kForQuote, session, requestID, given, entry,
                                         "", -1, -1, instrument));
            };
            auto account = normaliseAccountId(given);
            if (!account || session.account() != *account) return refuse(TALVOAPI::NOT_LOGIN);
            const TradeFrontConfig config = front.config();
            const SimInstrument* listed = nullptr;
            for (const SimInstrument& i : config.instruments) {
                if (i.instrument == instrument) listed = &i;
            }
            if (instrument.empty() || listed == nullptr) return refuse(TALVOAPI::INVAL_CONTRACT);

            const long quote = nextQuote->fetch_add(1);
            TALVOForQuoteRspField answer{};
            answer.lRequestID = requestID;
            answer.reservedLong1 = quote;
            copyText(answer.accountID, *account);
            session.send(
                encodeTradeLine(TALVOAPI::kForQuoteAnswerLayout, trade_code::kForQuote, answer));

            TALVOForQuoteRtnField own{};
            own.reservedLong1 = quote;
            own.reservedLong2 = session.sessionNumber();
            copyText(own.instrumentID, instrument);
            copyText(own.exchangeID, listed->exchange);
            copyText(own.reservedText1, *account);
            session.send(
                encodeTradeLine(TALVOAPI::kForQuoteReturnLayout, trade_code::kForQuoteReturn, own));

            if (!config.link) return;
            TALVOQuoteSubscribeRtnField notice{};
            copyText(notice.quoteID, std::to_string(quote));
            copyText(notice.exchangeID, listed->exchange);
            copyText(notice.instrumentID, instrument);
            notice.source = kQuoteRequestSource;
            copyText(notice.quoteTime, localTimeText());
            config.link->quoteRequest(notice);
        });
}

}  // namespace talvo::sim
