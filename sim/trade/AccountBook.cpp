// The simulated venue's account ledger (see AccountBook.h).
#include "sim/trade/AccountBook.h"

#include <algorithm>

#include "sim/trade/TradeLines.h"
#include "sim/trade/VenueConfig.h"

namespace talvo::sim {
namespace {

constexpr int kOpen = 1;  // openCloseType of an opening order; any other value closes

double sign(Side side) { return side == Side::Buy ? 1.0 : -1.0; }
Side opposite(Side side) { return side == Side::Buy ? Side::Sell : Side::Buy; }
// Used as a key both for closeProfitBy and for grouping lots by instrument and direction in
// positions().
std::string sideKey(const std::string& instrument, Side side) {
    return instrument + (side == Side::Buy ? "|1" : "|2");
}

}  // namespace

AccountConfig defaultAccountConfig() {
    AccountConfig c;
    c.rates["IF2612"] = {300.0, 0.12, 0.000023};
    c.rates["cu2601"] = {5.0, 0.10, 0.00005};
    c.rates["m2605"] = {10.0, 0.08, 0.0001};
    c.rates["SR605"] = {10.0, 0.07, 0.0001};
    return c;
}

AccountBook::AccountBook(AccountConfig config) : config_(std::move(config)) {}

// Calling this for an existing account leaves its ledger untouched. A new ledger starts with
// startingCash.
void AccountBook::openAccount(const std::string& account) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto [it, added] = ledgers_.try_emplace(account);
    if (added) it->second.balance = config_.startingCash;
}

bool AccountBook::knows(const std::string& account) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return ledgers_.count(account) != 0;
}

// Returns available funds, which is balance plus floating profit minus margin, not the raw
// balance. An unknown account gives 0.
double AccountBook::cash(const std::string& account) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = ledgers_.find(account);
    return it == ledgers_.end() ? 0.0 : availableLocked(it->second);
}

bool AccountBook::moveCash(const std::string& account, double delta) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = ledgers_.find(account);
    // delta == delta is false only for NaN, so NaN is rejected.
    if (it == ledgers_.end() || !(delta == delta)) return false;
    Ledger& l = it->second;
    // A withdrawal may not push available funds below zero. With 1000 available, -1200 fails,
    // while -300 lowers balance by 300 and adds 300 to fundOut.
    if (availableLocked(l) + delta < 0.0) return false;
    l.balance += delta;
    (delta >= 0.0 ? l.fundIn : l.fundOut) += delta >= 0.0 ? delta : -delta;
    return true;
}

// Events for an unseen account create its ledger as openAccount() would. The order snapshot stored
// under zphOrderID is replaced by each event's copy. Only Trade events change money or lots.
void AccountBook::apply(const VenueEvent& event) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string account = event.order.request.accountID;
    auto [it, added] = ledgers_.try_emplace(account);
    if (added) it->second.balance = config_.startingCash;
    it->second.orders[event.order.zphOrderID] = event.order;
    if (event.kind == VenueEventKind::Trade) applyTrade(it->second, event);
}

// A fill closes lots of the opposite direction (oldest first) unless its order opens;
// what it cannot close opens a lot of its own direction.
void AccountBook::applyTrade(Ledger& l, const VenueEvent& event) {
    const VenueOrder& o = event.order;
    const VenueTrade& t = event.trade;
    const std::string instrument = o.request.instrumentID;
    const InstrumentRates& r = config_.ratesOf(instrument);
    // Set before any marking, so later floating figures for every lot of this instrument use this
    // fill's price.
    lastPrices_[instrument] = t.price;

    // The fee is price × multiplier × amount × feeRate, taken from the balance at once. For
    // example, price 4000, multiplier 10, amount 2 and feeRate 0.0001 give a fee of 8.
    Fill fill{o, t, t.price * r.multiplier * static_cast<double>(t.amount) * r.feeRate};
    l.fees += fill.fee;
    l.balance -= fill.fee;
    l.fills.push_back(fill);

    long left = t.amount;
    if (o.request.openCloseType != kOpen) {
        const Side closing = opposite(o.side());
        // Lots are scanned in insertion order, so the oldest lots of this instrument with the
        // opposite side are closed first.
        for (auto lot = l.lots.begin(); lot != l.lots.end() && left > 0;) {
            if (lot->instrument != instrument || lot->side != closing) {
                ++lot;
                continue;
            }
            const long n = std::min(left, lot->volume);
            // For example, closing a Buy lot opened at 100 (sign +1) at 105, with multiplier 10
            // and n 3, gives a profit of 150. For a Sell lot the sign flips, so the same prices
            // give -150.
            const double profit = (t.price - lot->price) * sign(closing) * r.multiplier * n;
            l.closeProfit += profit;
            l.balance += profit;
            l.closeProfitBy[sideKey(instrument, closing)] += profit;
            lot->volume -= n;
            left -= n;
            // erase returns the next lot, so no lot is skipped. A lot that is only partly closed
            // stays with its reduced volume.
            lot = lot->volume == 0 ? l.lots.erase(lot) : lot + 1;
        }
    }
    // Volume a closing order could not match opens a new lot, so closing more than is held leaves
    // a position in the other direction.
    if (left > 0) {
        l.lots.push_back(Lot{o.exchangeID, instrument, o.side(), t.price, left, t.matchID,
                             o.zphOrderID, localDateText()});
    }
}

double AccountBook::lotFloating(const Lot& lot) const {
    auto it = lastPrices_.find(lot.instrument);
    // Without a last price the lot is marked at its own open price, so it shows no floating
    // profit.
    const double last = it != lastPrices_.end() ? it->second : lot.price;
    return (last - lot.price) * sign(lot.side) * config_.ratesOf(lot.instrument).multiplier *
           static_cast<double>(lot.volume);
}

double AccountBook::lotMargin(const Lot& lot) const {
    const InstrumentRates& r = config_.ratesOf(lot.instrument);
    // Margin uses the open price, not the last price, so price moves change floating profit but
    // not margin.
    return lot.price * r.multiplier * static_cast<double>(lot.volume) * r.marginRate;
}

double AccountBook::floatingLocked(const Ledger& l) const {
    double sum = 0.0;
    for (const Lot& lot : l.lots) sum += lotFloating(lot);
    return sum;
}

double AccountBook::marginLocked(const Ledger& l) const {
    double sum = 0.0;
    for (const Lot& lot : l.lots) sum += lotMargin(lot);
    return sum;
}

// balance already includes fees, closed profit and cash moved in or out.
double AccountBook::availableLocked(const Ledger& l) const {
    return l.balance + floatingLocked(l) - marginLocked(l);
}

TALVOCapitalInfoRtnField AccountBook::capital(const std::string& account) const {
    std::lock_guard<std::mutex> lock(mutex_);
    TALVOCapitalInfoRtnField c{};
    copyText(c.accountID, account);
    copyText(c.currencyID, config_.currency);
    auto it = ledgers_.find(account);
    // An unknown account gets a zeroed record that carries only its account and currency IDs.
    if (it == ledgers_.end()) return c;
    const Ledger& l = it->second;
    // preEquity is always startingCash, whatever cash was moved since.
    c.preEquity = config_.startingCash;
    c.closeProfitLoss = l.closeProfit;
    c.positionProfitLoss = floatingLocked(l);
    c.floatProfitLoss = c.positionProfitLoss;
    c.margin = marginLocked(l);
    c.fee = l.fees;
    c.todayEquity = l.balance + c.positionProfitLoss;
    c.available = availableLocked(l);
    c.withdraw = std::max(0.0, c.available);
    // Zero or negative equity gives a risk degree of 0 instead of dividing by it.
    c.riskDegree = c.todayEquity > 0.0 ? c.margin / c.todayEquity : 0.0;
    c.totFundIn = l.fundIn;
    c.totFundOut = l.fundOut;
    return c;
}

std::vector<TALVOPositionInfoRtnField> AccountBook::positions(const std::string& account,
                                                              const std::string& instrument) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<TALVOPositionInfoRtnField> out;
    auto it = ledgers_.find(account);
    if (it == ledgers_.end()) return out;
    // index maps each key to its slot in out, so the rows come in the order each group's first lot
    // appears, not in key order.
    std::map<std::string, size_t> index;  // by instrument and side, in first-open order
    for (const Lot& lot : it->second.lots) {
        // An empty instrument means all instruments.
        if (!instrument.empty() && lot.instrument != instrument) continue;
        const std::string key = sideKey(lot.instrument, lot.side);
        auto [pos, added] = index.try_emplace(key, out.size());
        if (added) {
            TALVOPositionInfoRtnField p{};
            copyText(p.accountID, account);
            copyText(p.exchangeID, lot.exchange);
            copyText(p.instrumentID, lot.instrument);
            copyText(p.clientID, account);
            p.buySellType = static_cast<short>(lot.side);
            p.speculator = 1;
            auto cp = it->second.closeProfitBy.find(key);
            p.dateCloseProfitLoss = cp != it->second.closeProfitBy.end() ? cp->second : 0.0;
            out.push_back(p);
        }
        TALVOPositionInfoRtnField& p = out[pos->second];
        const double cost = p.openAvgPrice * static_cast<double>(p.positionAmount) +
                            lot.price * static_cast<double>(lot.volume);
        p.positionAmount += lot.volume;
        // This keeps a volume-weighted average: lots of 2 at 100 and 3 at 110 give (200 + 330) / 5
        // = 106.
        p.openAvgPrice = cost / static_cast<double>(p.positionAmount);
        p.positionAvgPrice = p.openAvgPrice;
        p.totalAvaiAmount = p.positionAmount;
        p.todayAmount = p.positionAmount;  // every lot of the simulated day is today's
        p.todayAvaiAmount = p.positionAmount;
        p.datePositionProfitLoss += lotFloating(lot);
        p.floatProfitLoss = p.datePositionProfitLoss;
        p.dMargin += lotMargin(lot);
    }
    return out;
}

// One row per lot, without aggregation, filtered as in positions().
std::vector<TALVOPositionDetailRtnField> AccountBook::positionDetails(
    const std::string& account, const std::string& instrument) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<TALVOPositionDetailRtnField> out;
    auto it = ledgers_.find(account);
    if (it == ledgers_.end()) return out;
    for (const Lot& lot : it->second.lots) {
        if (!instrument.empty() && lot.instrument != instrument) continue;
        TALVOPositionDetailRtnField d{};
        copyText(d.accountID, account);
        copyText(d.exchangeID, lot.exchange);
        copyText(d.instrumentID, lot.instrument);
        d.buySellType = static_cast<short>(lot.side);
        d.openPrice = lot.price;
        d.volume = lot.volume;
        copyText(d.matchedID, lot.matchID);
        copyText(d.openDate, lot.openDate);
        d.datePositionProfitLoss = lotFloating(lot);
        d.floatProfitLoss = d.datePositionProfitLoss;
        d.dMargin = lotMargin(lot);
        d.speculator = 1;
        copyText(d.clientID, account);
        d.zphOrderID = lot.zphOrderID;
        d.detailAmount1 = lot.volume;
        out.push_back(d);
    }
    return out;
}

std::vector<VenueOrder> AccountBook::orders(const std::string& account) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<VenueOrder> out;
    auto it = ledgers_.find(account);
    if (it == ledgers_.end()) return out;
    for (const auto& entry : it->second.orders) out.push_back(entry.second);
    return out;
}

std::vector<AccountBook::Fill> AccountBook::fills(const std::string& account) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = ledgers_.find(account);
    return it == ledgers_.end() ? std::vector<Fill>{} : it->second.fills;
}

double AccountBook::lastPrice(const std::string& instrument) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = lastPrices_.find(instrument);
    return it != lastPrices_.end() ? it->second : 0.0;
}

// Lets a caller move the mark price without a trade, which changes floating profit and available
// funds for every lot of the instrument.
void AccountBook::noteLastPrice(const std::string& instrument, double price) {
    std::lock_guard<std::mutex> lock(mutex_);
    lastPrices_[instrument] = price;
}

}  // namespace talvo::sim
