// The processor's meeting points with the rest of the library (see CustomMdHooks.h).
#include "mdapi/custom/CustomMdHooks.h"

#include <sched.h>

#include <cstring>
#include <new>

#include "mdapi/custom/CustomMdProc.h"
#include "mdapi/global/TALVOGlobal.h"
#include "mdapi/log/MdLog.h"

namespace TALVOAPI {

// A processor already running is kept, so repeated starts do nothing.
void StartCustomProcessor(TALVOGlobal* global) {
    if (global->customProcessor() != nullptr) return;
    auto* processor = new (std::nothrow) CustomMdProc(global, kCustomRingCapacity);
    // A failed allocation or thread start leaves the instance without a processor, so every other
    // hook here finds none and returns.
    if (processor == nullptr) return;
    if (processor->start() != 0) {
        MD_LOG(global, 6, "CustomMdProc: the thread did not start");
        delete processor;
        return;
    }
    // The processor is published only after its thread has started.
    global->setCustomProcessor(processor);
    sched_yield();
}

void StopCustomProcessor(TALVOGlobal* global) {
    CustomMdProc* processor = global->takeCustomProcessor();
    // Stopping the processor comes before deleting it; with none running nothing happens.
    if (processor == nullptr) return;
    processor->stop();
    delete processor;
}

void FeedSnapshotLeg(TALVOGlobal* global, const TALVODepthMarketDataField& snapshot) {
    CustomMdProc* processor = global->customProcessor();
    // Snapshots feed the processor only while at least one group exists.
    if (processor == nullptr || processor->groupCount() <= 0) return;
    custom_md quote = EmptyLegQuote();
    std::memcpy(quote.instrumentID, snapshot.instrumentID, sizeof snapshot.instrumentID);
    std::memcpy(quote.exchangeID, snapshot.exchangeID, sizeof snapshot.exchangeID);
    // The IDs are copied at the snapshot's width and terminated at its last byte, so an
    // unterminated snapshot field still yields a terminated string.
    quote.instrumentID[sizeof snapshot.instrumentID - 1] = '\0';
    quote.exchangeID[sizeof snapshot.exchangeID - 1] = '\0';
    // Only the first level of bid and ask and the last price go into the leg quote; the other
    // fields stay as EmptyLegQuote set them.
    quote.bidPrice = snapshot.BidPrice1;
    quote.bidVolume = snapshot.BidVolume1;
    quote.askPrice = snapshot.AskPrice1;
    quote.askVolume = snapshot.AskVolume1;
    quote.lastPrice = snapshot.lastPrice;
    processor->feed(quote);
}

void ResetCustomMd(TALVOGlobal* global) {
    CustomMdProc* processor = global->customProcessor();
    // This hook and RemoveAllCustomGroups both do nothing when no processor runs.
    if (processor != nullptr) processor->Cleanup();
}

void RemoveAllCustomGroups(TALVOGlobal* global) {
    CustomMdProc* processor = global->customProcessor();
    if (processor != nullptr) processor->remove_all();
}

}  // namespace TALVOAPI
