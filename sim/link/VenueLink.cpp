// The trade front's way to the md front (see VenueLink.h).
#include "sim/link/VenueLink.h"

#include <memory>

#include "sim/md/MdFront.h"
#include "sim/trade/TradeFrontConfig.h"

namespace talvo::sim {

void VenueLink::attachMd(MdFront* md) {
    std::lock_guard<std::mutex> lock(mutex_);
    md_ = md;
}

void VenueLink::detachMd(MdFront* md) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (md_ == md) md_ = nullptr;
}

size_t VenueLink::quoteRequest(const TALVOQuoteSubscribeRtnField& notice) {
    std::lock_guard<std::mutex> lock(mutex_);
    return md_ != nullptr ? md_->publishQuoteRequest(notice) : 0;
}

void VenueLink::trade(const std::string& instrument, double price, long volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (md_ != nullptr) md_->noteTrade(instrument, price, volume);
}

void linkFronts(TradeFrontConfig& trade, MdFrontConfig& md) {
    auto link = std::make_shared<VenueLink>();
    trade.link = link;
    md.link = link;
    md.feed.instruments.clear();
    md.feed.exchangeOf.clear();
    for (const SimInstrument& listed : trade.instruments) {
        md.feed.instruments.push_back(listed.instrument);
        md.feed.exchangeOf[listed.instrument] = listed.exchange;
    }
}

}  // namespace talvo::sim
