// The instrument and exchange queries: the venue's instruments per exchange (1036), its
// arbitrage instruments (1035), one instrument's margin and fee rates (1034), a depth
// snapshot of five levels from its books (1019), exchange status (1005), exchange rates
// (1038) and trade codes (1071). Multi-record answers end with the last-record flag.
#include <cmath>
#include <string>

#include "public/protocol/InstrumentQueryLayouts.h"
#include "public/protocol/MessageCodes.h"
#include "sim/net/LineDispatcher.h"
#include "sim/trade/TradeFront.h"
#include "sim/trade/TradeHandlers.h"
#include "sim/trade/handlers/QueryAnswerLines.h"

namespace talvo::sim {

namespace code = TALVOAPI::trade_code;

namespace {

// Both the venue depth request and depthRecord's level loops are bounded by this, so it must stay
// at most five, the number of entries in depthRecord's per-side pointer tables.
constexpr size_t kDepthLevels = 5;
// The band is applied to the book's current last price: a last price of 100 gives an upper limit
// of 110 and a lower one of 90, and a last price of 0 gives 0 for both.
constexpr double kLimitBand = 0.1;  // price limits: the last trade price +/- 10%

// An empty filter matches every value; otherwise the match is exact and case-sensitive.
bool matches(const char* wanted, const std::string& value) {
    return wanted[0] == '\0' || value == wanted;
}

// Builds one instrument-list record from the configured instrument, its rates from the account
// book's config, and the book's current last price, so the limits and previous prices move with
// trading.
TALVOExchangeInstrumentRtnField instrumentRecord(const SimInstrument& i, const AccountBook& book,
                                                 long requestID) {
    const InstrumentRates& r = book.config().ratesOf(i.instrument);
    const double last = book.lastPrice(i.instrument);
    TALVOExchangeInstrumentRtnField e{};
    e.lRequestID = requestID;
    copyText(e.exchangeID, i.exchange);
    copyText(e.instrumentID, i.instrument);
    copyText(e.VarietyName, i.instrument);
    // These sizes are the same fixed values for every instrument, and VarietyName above just
    // repeats the instrument ID.
    e.orderTopLimit = 1000;
    e.mktOrderTopLimit = 100;
    e.contractMultiplier = r.multiplier;
    e.minPriceFluctuation = i.tick;
    e.upperLimitPrice = last * (1 + kLimitBand);
    e.lowerLimitPrice = last * (1 - kLimitBand);
    e.preClosePrice = last;
    e.preSettlementPrice = last;
    // minMargin carries the margin rate as a ratio, the same value that the 1034 answer gives as
    // its long and short margin ratios.
    e.minMargin = r.marginRate;
    e.tradeSize = 1;
    return e;
}

void registerInstrumentLists(LineDispatcher& table, TradeFront& front) {
    // Lists the configured instruments in config order, filtered by exchange only, with no login
    // check.
    table.set(code::kQryExchangeInstrument, [&front](FrontSession& session, const LineFields& f) {
        auto req = decodeRequest(TALVOAPI::kQryExchangeInstrumentLayout, f);
        std::vector<TALVOExchangeInstrumentRtnField> records;
        for (const SimInstrument& i : front.config().instruments) {
            if (!matches(req.exchangeID, i.exchange)) continue;
            records.push_back(instrumentRecord(i, front.venue().accounts(), req.lRequestID));
        }
        // With no match, the single flagged record still echoes the request number and the
        // exchange filter.
        TALVOExchangeInstrumentRtnField empty{};
        empty.lRequestID = req.lRequestID;
        copyText(empty.exchangeID, req.exchangeID);
        sendRecords(session, TALVOAPI::kExchangeInstrumentAnswerLayout,
                    code::kQryExchangeInstrument, records, TALVOAPI::kExchangeInstrumentFlagField,
                    empty);
    });

    // Arbitrage instruments come from the reference data, not from the venue's instruments, so
    // they carry no rates, limits or books here.
    table.set(code::kQryArbitrageInstrument, [&front](FrontSession& session, const LineFields& f) {
        auto req = decodeRequest(TALVOAPI::kQryArbitrageInstrumentLayout, f);
        std::vector<TALVOAbiInstrumentRtnField> records;
        for (const SimArbitrageInstrument& a : front.config().reference.arbitrage) {
            if (!matches(req.exchangeID, a.exchange)) continue;
            TALVOAbiInstrumentRtnField r{};
            r.lRequestID = req.lRequestID;
            copyText(r.exchangeID, a.exchange);
            copyText(r.InstrumentID, a.instrument);
            copyText(r.instrumentName, a.name);
            r.priceTick = a.tick;
            records.push_back(r);
        }
        TALVOAbiInstrumentRtnField empty{};
        empty.lRequestID = req.lRequestID;
        copyText(empty.exchangeID, req.exchangeID);
        sendRecords(session, TALVOAPI::kArbitrageInstrumentAnswerLayout,
                    code::kQryArbitrageInstrument, records, TALVOAPI::kArbitrageInstrumentFlagField,
                    empty);
    });

    // Unlike the list queries, this one needs the session to be logged in with the request's
    // account, and it needs an exact instrument ID: an empty instrumentID matches no instrument
    // unless one has an empty ID.
    table.set(code::kQrySpecifyInstrument, [&front](FrontSession& session, const LineFields& f) {
        auto req = decodeRequest(TALVOAPI::kQrySpecifyInstrumentLayout, f);
        auto refuse = [&](const TALVOAPI::CodeMsgPair& entry) {
            session.send(refusalLine(code::kQrySpecifyInstrument, session, req.lRequestID,
                                     req.accountID, entry, "", -1, -1, req.instrumentID));
        };
        if (!loggedInAccount(session, req.accountID)) return refuse(TALVOAPI::NOT_LOGIN);
        for (const SimInstrument& i : front.config().instruments) {
            if (i.instrument != req.instrumentID || !matches(req.exchangeID, i.exchange)) continue;
            const AccountBook& book = front.venue().accounts();
            const InstrumentRates& r = book.config().ratesOf(i.instrument);
            const double last = book.lastPrice(i.instrument);
            TALVOInstrumentRtnField a{};
            a.lRequestID = req.lRequestID;
            copyText(a.instrumentID, i.instrument);
            a.longMarginRatio = r.marginRate;
            a.shortMarginRatio = r.marginRate;
            a.openFeeAmtRatio = r.feeRate;
            a.closeFeeAmtRatio = r.feeRate;
            a.closeTodayFeeAmtRatio = r.feeRate;
            a.contractMultiplier = r.multiplier;
            a.minimumPriceChange = i.tick;
            a.upperLimitPrice = last * (1 + kLimitBand);
            a.lowerLimitPrice = last * (1 - kLimitBand);
            a.preClosePrice = last;
            a.preSettlementPrice = last;
            session.send(encodeTradeLine(TALVOAPI::kSpecifyInstrumentAnswerLayout,
                                         code::kQrySpecifyInstrument, a));
            // The first configured instrument that matches wins and is sent alone, without a
            // last-record flag.
            return;
        }
        // This is reached only when no configured instrument matched both the ID and the exchange
        // filter.
        refuse(TALVOAPI::INVAL_CONTRACT);
    });
}

// One depth record: the last trade and five levels a side of the book.
TALVODepthMarketDataField depthRecord(TradeFront& front, const SimInstrument& i,
                                      const MatchingEngine::Depth& depth) {
    // Every level starts at zero, so a side with fewer than five levels leaves the remaining
    // levels at price 0 and volume 0.
    TALVODepthMarketDataField d{};
    std::string day = front.config().tradingDay;
    // The configured trading day is used as is; today's local date stands in only when it is
    // empty.
    copyText(d.tradingDay, day.empty() ? localDateText() : day);
    copyText(d.instrumentID, i.instrument);
    copyText(d.exchangeID, i.exchange);
    d.lastPrice = front.venue().accounts().lastPrice(i.instrument);
    d.preSettlementPrice = d.lastPrice;
    d.preClosePrice = d.lastPrice;
    d.upperLimitPrice = d.lastPrice * (1 + kLimitBand);
    d.lowerLimitPrice = d.lastPrice * (1 - kLimitBand);
    copyText(d.UpdateTime, localTimeText());
    // The pointer tables turn the named per-level fields into arrays, so book level n lands in
    // field n+1; for example, three bids fill BidPrice1 to BidPrice3 and leave levels 4 and 5 at
    // zero.
    double* bidPrices[] = {&d.BidPrice1, &d.BidPrice2, &d.BidPrice3, &d.BidPrice4, &d.BidPrice5};
    int* bidVolumes[] = {&d.BidVolume1, &d.BidVolume2, &d.BidVolume3, &d.BidVolume4, &d.BidVolume5};
    double* askPrices[] = {&d.AskPrice1, &d.AskPrice2, &d.AskPrice3, &d.AskPrice4, &d.AskPrice5};
    int* askVolumes[] = {&d.AskVolume1, &d.AskVolume2, &d.AskVolume3, &d.AskVolume4, &d.AskVolume5};
    // Each loop is bounded by both the returned levels and kDepthLevels, so an empty side writes
    // nothing and a longer side never writes past the five fields.
    for (size_t n = 0; n < depth.bids.size() && n < kDepthLevels; ++n) {
        *bidPrices[n] = depth.bids[n].price;
        *bidVolumes[n] = static_cast<int>(depth.bids[n].volume);
    }
    for (size_t n = 0; n < depth.asks.size() && n < kDepthLevels; ++n) {
        *askPrices[n] = depth.asks[n].price;
        *askVolumes[n] = static_cast<int>(depth.asks[n].volume);
    }
    return d;
}

void registerMarketAndExchangeData(LineDispatcher& table, TradeFront& front) {
    // Both filters are wildcards when empty, so a bare request returns every instrument the venue
    // has depth for.
    table.set(code::kQryDepthMarketData, [&front](FrontSession& session, const LineFields& f) {
        auto req = decodeRequest(TALVOAPI::kQryDepthMarketDataLayout, f);
        std::vector<TALVODepthMarketDataField> records;
        for (const SimInstrument& i : front.config().instruments) {
            if (!matches(req.instrumentID, i.instrument) || !matches(req.exchangeID, i.exchange)) {
                continue;
            }
            auto depth = front.venue().depth(i.instrument, kDepthLevels);
            // Instruments for which the venue returns no depth are skipped without a record.
            if (depth) records.push_back(depthRecord(front, i, *depth));
        }
        // Unlike the other list queries, an answer with no records is an INVAL_CONTRACT refusal
        // rather than an empty flagged record.
        if (records.empty()) {
            session.send(refusalLine(code::kQryDepthMarketData, session, req.lRequestID, "",
                                     TALVOAPI::INVAL_CONTRACT, "", -1, -1, req.instrumentID));
            return;
        }
        // The depth answer's first field is not the request number; it carries it anyway.
        std::string first = std::to_string(req.lRequestID);
        for (size_t n = 0; n < records.size(); ++n) {
            std::string line = flaggedLine(
                TALVOAPI::kDepthMarketDataAnswerLayout, code::kQryDepthMarketData, records[n],
                TALVOAPI::kDepthMarketDataFlagField, n + 1 == records.size());
            // The request number goes right after the first bar, ahead of whatever field 1 already
            // holds; inserting digits adds no bar, so the flag placed by flaggedLine stays in its
            // field.
            line.insert(line.find('|') + 1, first);
            session.send(line);
        }
    });

    // There is no login check here, and the status object is asked about whatever exchange ID the
    // request names; that ID is echoed back.
    table.set(code::kQryExchangeStatus, [&front](FrontSession& session, const LineFields& f) {
        auto req = decodeRequest(TALVOAPI::kQryExchangeStatusLayout, f);
        TALVOExchangeStatusRspField r{};
        r.lRequestID = req.lRequestID;
        r.exchangeStatus = front.exchangeStatus().status(req.exchangeID);
        copyText(r.exchangeID, req.exchangeID);
        session.send(
            encodeTradeLine(TALVOAPI::kExchangeStatusAnswerLayout, code::kQryExchangeStatus, r));
    });

    table.set(code::kQryExchangeRate, [&front](FrontSession& session, const LineFields& f) {
        auto req = decodeRequest(TALVOAPI::kQryExchangeRateLayout, f);
        std::vector<TALVOExchangeRateRspField> records;
        for (const SimExchangeRate& x : front.config().reference.rates) {
            // Reference rates are filtered by both currencies, each a wildcard when empty; the
            // empty record echoes both filters.
            if (!matches(req.fromCurrencyID, x.from) || !matches(req.toCurrencyID, x.to)) continue;
            TALVOExchangeRateRspField r{};
            r.lRequestID = req.lRequestID;
            copyText(r.fromCurrencyID, x.from);
            r.fromCurrencyUnit = x.unit;
            copyText(r.toCurrencyID, x.to);
            r.exchangeRate = x.rate;
            records.push_back(r);
        }
        TALVOExchangeRateRspField empty{};
        empty.lRequestID = req.lRequestID;
        copyText(empty.fromCurrencyID, req.fromCurrencyID);
        copyText(empty.toCurrencyID, req.toCurrencyID);
        sendRecords(session, TALVOAPI::kExchangeRateAnswerLayout, code::kQryExchangeRate, records,
                    TALVOAPI::kExchangeRateFlagField, empty);
    });

    // One trading code per exchange of the venue: the account itself, active.
    table.set(code::kQryTradeCode, [&front](FrontSession& session, const LineFields& f) {
        auto req = decodeRequest(TALVOAPI::kQryTradeCodeLayout, f);
        // This query needs the session to be logged in with the request's account; its refusal
        // names no instrument.
        auto account = loggedInAccount(session, req.accountID);
        if (!account) {
            session.send(refusalLine(code::kQryTradeCode, session, req.lRequestID, req.accountID,
                                     TALVOAPI::NOT_LOGIN, "", -1, -1, ""));
            return;
        }
        std::vector<TALVOQryTradeCodeRtnField> records;
        for (const SimInstrument& i : front.config().instruments) {
            bool seen = false;
            // Keeps one record per exchange, in the order the exchanges first appear among the
            // configured instruments; for example, instruments on A, B, A give records for A then
            // B. The inner scan makes this quadratic in the number of instruments.
            for (const auto& r : records) seen = seen || i.exchange == r.exchangeID;
            if (seen) continue;
            TALVOQryTradeCodeRtnField r{};
            r.lRequestID = req.lRequestID;
            copyText(r.accountID, *account);
            copyText(r.exchangeID, i.exchange);
            // The account ID doubles as the client ID, and every exchange gets the same fixed type
            // and status.
            copyText(r.clientID, *account);
            r.tradeCodeType = 1;
            r.tradeCodeStatus = 1;
            records.push_back(r);
        }
        TALVOQryTradeCodeRtnField empty{};
        empty.lRequestID = req.lRequestID;
        // With no configured instruments, the answer is a single flagged record that holds only
        // the request number.
        sendRecords(session, TALVOAPI::kTradeCodeAnswerLayout, code::kQryTradeCode, records,
                    TALVOAPI::kTradeCodeFlagField, empty);
    });
}

}  // namespace

// Registers every handler of this file; the two helpers set distinct codes.
void registerInstrumentQueryHandlers(LineDispatcher& table, TradeFront& front) {
    registerInstrumentLists(table, front);
    registerMarketAndExchangeData(table, front);
}

}  // namespace talvo::sim
