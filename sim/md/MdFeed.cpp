// The simulated md front's random-walk feed (see MdFeed.h).
#include "sim/md/MdFeed.h"

#include <cstdio>
#include <cstring>

#include "public/protocol/MarketDataLayout.h"

namespace talvo::sim {

namespace {

// Prints with "%s" so the text is cut to cap-1 characters and still ends in a NUL; a longer
// instrument or exchange name is truncated without notice.
void copyText(char* out, size_t cap, const std::string& text) {
    std::snprintf(out, cap, "%s", text.c_str());
}

}  // namespace

// Each configured instrument gets one Book, in configuration order, on its exchangeOf entry or
// else the default exchange. A name listed twice gets two books, but noteTrade only ever reaches
// the first.
MdFeed::MdFeed(const MdFeedConfig& config) : config_(config), random_(config.seed) {
    for (const std::string& instrument : config_.instruments) {
        auto listed = config_.exchangeOf.find(instrument);
        const std::string& exchange =
            listed != config_.exchangeOf.end() ? listed->second : config_.exchange;
        books_.push_back(Book{instrument, exchange, config_.startPrice, 0, false});
    }
}

// emplace keeps the first book's exchange when an instrument name repeats.
std::map<std::string, std::string> MdFeed::listings() const {
    std::map<std::string, std::string> out;
    for (const Book& book : books_) out.emplace(book.instrument, book.exchange);
    return out;
}

// The traded flag makes the next nextRound skip the random step once, so that snapshot shows
// exactly this price. The volume keeps accumulating.
bool MdFeed::noteTrade(const std::string& instrument, double price, long volume) {
    for (Book& book : books_) {
        if (book.instrument != instrument) continue;
        book.last = price;
        book.volume += volume;
        book.traded = true;
        return true;
    }
    return false;
}

// The encoder's last two characters are the "\r\n" that MdFeedLine::line leaves out. A result
// under two characters counts as a failure and gives an empty line.
std::string MdFeed::snapshotLine(const TALVODepthMarketDataField& snapshot) {
    char line[1024];
    const int len = TALVOAPI::EncodeMarketDataLine(snapshot, line, sizeof line);
    if (len < 2) return {};
    return std::string(line, static_cast<size_t>(len) - 2);
}

// step_ is one counter for the whole feed, not per book. It drives both UpdateTime and ZephraTime.
// With a fixed seed, the draws happen in book order: walk, volume, bid size, ask size.
void MdFeed::nextRound(const std::string& tradingDay, std::vector<MdFeedLine>& out) {
    ++step_;
    std::uniform_int_distribution<int> move(-1, 1);
    std::uniform_int_distribution<int> size(1, 20);
    for (Book& book : books_) {
        if (!book.traded) {
            book.last += move(random_) * config_.tick;
            // Floors the price at one tick so it never reaches zero. For example, last 1 and tick
            // 1 with a move of -1 gives 0, which is reset to 1.
            if (book.last < config_.tick) book.last = config_.tick;
            book.volume += size(random_);
        }
        // Cleared every round, so a noted trade holds the price for exactly one round.
        book.traded = false;

        TALVODepthMarketDataField s;
        // Zeroing first leaves every field not set below at 0 and every string empty.
        std::memset(&s, 0, sizeof s);
        copyText(s.instrumentID, sizeof s.instrumentID, book.instrument);
        copyText(s.tradingDay, sizeof s.tradingDay, tradingDay);
        copyText(s.exchangeID, sizeof s.exchangeID, book.exchange);
        s.lastPrice = book.last;
        s.preSettlementPrice = s.preClosePrice = s.openPrice = config_.startPrice;
        s.preOpenInterest = 1000;
        s.highestPrice = book.last + config_.tick;
        s.lowestPrice = book.last - config_.tick;
        s.Volume = book.volume;
        s.turnover = book.last * static_cast<double>(book.volume);
        s.openInterest = 1000 + book.volume / 2;
        // Example: step 3661 gives seconds 3661, hour 9+1, minute 1, second 1, millis 366100%1000,
        // so "10:01:01.100". Hours wrap within 9..23.
        const unsigned seconds = static_cast<unsigned>(step_ % 86400);
        std::snprintf(s.UpdateTime, sizeof s.UpdateTime, "%02u:%02u:%02u.%03u",
                      9 + seconds / 3600 % 15, seconds / 60 % 60, seconds % 60,
                      static_cast<unsigned>(step_ * 100 % 1000));
        s.BidPrice1 = book.last - config_.tick;
        s.BidVolume1 = size(random_);
        s.AskPrice1 = book.last + config_.tick;
        s.AskVolume1 = size(random_);
        s.extraPrice = book.last;
        // The limits stay at startPrice ±10% however far the walk goes.
        s.upperLimitPrice = config_.startPrice * 1.1;
        s.lowerLimitPrice = config_.startPrice * 0.9;
        copyText(s.ZephraTime, sizeof s.ZephraTime, std::to_string(step_));
        out.push_back(MdFeedLine{book.instrument, book.exchange, snapshotLine(s), s});
    }
}

}  // namespace talvo::sim
