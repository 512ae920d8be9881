// The trade front's way to the md front (see VenueLink.h).
#include "sim/link/VenueLink.h"

#include <algorithm>
#include <memory>

#include "sim/md/MdFront.h"
#include "sim/md/MdReplay.h"
#include "sim/trade/TradeFront.h"
#include "sim/trade/TradeFrontConfig.h"

namespace talvo::sim {

void VenueLink::attachMd(MdFront* md) {
    std::lock_guard<std::mutex> lock(mutex_);
    md_ = md;
}

void VenueLink::detachMd(MdFront* md) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Compares before clearing, so a front that detaches late cannot drop a front attached after
    // it.
    if (md_ == md) md_ = nullptr;
}

void VenueLink::attachTrade(TradeFront* trade) {
    std::lock_guard<std::mutex> lock(tradeMutex_);
    trade_ = trade;
}

void VenueLink::detachTrade(TradeFront* trade) {
    std::lock_guard<std::mutex> lock(tradeMutex_);
    if (trade_ == trade) trade_ = nullptr;
}

size_t VenueLink::quoteRequest(const TALVOQuoteSubscribeRtnField& notice) {
    std::lock_guard<std::mutex> lock(mutex_);
    // With no md front attached, the notice reaches no one and 0 is returned.
    return md_ != nullptr ? md_->publishQuoteRequest(notice) : 0;
}

void VenueLink::trade(const std::string& instrument, double price, long volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (md_ != nullptr) md_->noteTrade(instrument, price, volume);
}

void VenueLink::marketSnapshot(const TALVODepthMarketDataField& snapshot) {
    std::lock_guard<std::mutex> lock(tradeMutex_);
    if (trade_ != nullptr) trade_->followMarket(snapshot);
}

void linkFronts(TradeFrontConfig& trade, MdFrontConfig& md) {
    // Both configurations share ownership of the one link, so it outlives whichever front is
    // destroyed first.
    auto link = std::make_shared<VenueLink>();
    trade.link = link;
    md.link = link;
    // Replayed instruments are matched by name only; one the venue already lists keeps its
    // configured exchange and tick.
    if (md.replay.replay) {
        for (const auto& replayed : md.replay.replay->instruments()) {
            const std::string& instrument = replayed.first;
            const bool known =
                std::any_of(trade.instruments.begin(), trade.instruments.end(),
                            [&](const SimInstrument& i) { return i.instrument == instrument; });
            if (!known) {
                trade.instruments.push_back(
                    {replayed.second.exchange, instrument, replayed.second.tick});
            }
        }
    }
    // The feed lists are rebuilt from scratch, so the feed carries exactly the venue's instruments
    // in the venue's order, with replayed additions last; a name listed on two exchanges maps to
    // the later one.
    md.feed.instruments.clear();
    md.feed.exchangeOf.clear();
    for (const SimInstrument& listed : trade.instruments) {
        md.feed.instruments.push_back(listed.instrument);
        md.feed.exchangeOf[listed.instrument] = listed.exchange;
    }
}

}  // namespace talvo::sim
