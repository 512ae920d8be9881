// The market-data line 1015: decoded into a snapshot on the dispatch task's stack, raised,
// then offered to the combined-market-data processor as a leg quote. Dispatch task only.
#include "mdapi/custom/CustomMdHooks.h"
#include "mdapi/log/MdLog.h"
#include "mdapi/processing/MdAnswerHandlers.h"
#include "public/protocol/MarketDataLayout.h"
#include "talvo/TALVOMdApi.h"

namespace TALVOAPI {

void RtnMarketData(TALVOGlobal* global, MdSpi* spi, const MdLine& line) {
    TALVODepthMarketDataField snapshot;
    if (!DecodeMarketDataLine(line.text, line.length, &snapshot)) return;
    spi->OnMarketData(&snapshot);
    FeedSnapshotLeg(global, snapshot);
    MD_LOG(global, 3, "handleMktData:[%lf], %s, %ld,%lf, %s.%d", 0.0, snapshot.instrumentID,
           snapshot.Volume, snapshot.turnover, snapshot.UpdateTime, snapshot.UpdateMillisec);
}

}  // namespace TALVOAPI
