// Fuzz target: bytes from a client, cut by the simulator's request reader, split into fields
// and answered by the trade or md front's handler table (the first byte's low bit chooses the
// front). The fronts are not started and the session has no connection: answers go nowhere.
// libFuzzer's single thread calls it.
#include <cstdint>
#include <memory>
#include <string_view>

#include "FuzzChunks.h"
#include "sim/md/MdFront.h"
#include "sim/net/FrontSession.h"
#include "sim/net/LineFields.h"
#include "sim/net/LineReader.h"
#include "sim/net/ListenConfig.h"
#include "sim/trade/TradeFront.h"

namespace {

using talvo::sim::FrontSession;
using talvo::sim::LineFields;

// The fronts' line handlers, reached as the io thread reaches them.
struct TradeUnderTest : talvo::sim::TradeFront {
    using TradeFront::onLine;
};
struct MdUnderTest : talvo::sim::MdFront {
    using MdFront::onLine;
};

// Building and stopping a front costs far more than answering a few lines, so the fronts are
// kept for a number of inputs and then built afresh, which keeps their books small.
constexpr int kInputsPerFronts = 512;

template <class Front>
void answerAll(Front& front, const uint8_t* data, size_t size) {
    FrontSession session(1, "127.0.0.1:1", {});
    talvo::sim::LineReader reader(talvo::sim::ListenConfig{}.maxLineBytes);
    talvo::fuzz::forEachRead(data, size, 4096, [&](const char* read, size_t n) {
        reader.feed(read, n, [&](std::string_view line, bool) {
            LineFields fields(line);
            front.onLine(session, fields);
        });
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<TradeUnderTest> trade;
    static std::unique_ptr<MdUnderTest> md;
    static int inputs = 0;
    if (inputs++ % kInputsPerFronts == 0) {
        trade = std::make_unique<TradeUnderTest>();
        md = std::make_unique<MdUnderTest>();
    }
    if (size == 0) return 0;
    if (data[0] & 1) {
        answerAll(*md, data + 1, size - 1);
    } else {
        answerAll(*trade, data + 1, size - 1);
    }
    return 0;
}
