// talvo-capture cat: one line per record, then for market data and order and trade returns
// one indented line per decoded record with its set members:
//   2026-12-14 09:30:01.500000000 in  #1 1015 1015|...
//       TALVODepthMarketDataField tradingDay=20261214 instrumentID=cu2601 lastPrice=71230.5 ...
#include <cinttypes>
#include <cstdio>
#include <vector>

#include "CaptureInput.h"
#include "Commands.h"
#include "RecordFields.h"
#include "ToolOutput.h"
#include "talvo/TALVOCaptureDecode.h"

namespace talvo_capture_tool {

namespace {

using talvo::capture::Kind;
using talvo::capture::Record;

void printDecoded(const FieldTable& table, const void* record) {
    std::printf("    %s %s\n", table.record, setFields(table, record).c_str());
}

// decodeSnapshots returns how many snapshots the record holds; when that exceeds the vector, the
// vector grows and the record is decoded again, so none is dropped. The vector is reused across
// records and never shrinks.
void printSnapshots(const Record& r, std::vector<TALVODepthMarketDataField>& snapshots) {
    size_t count = talvo::capture::decodeSnapshots(r, snapshots.data(), snapshots.size());
    if (count > snapshots.size()) {
        snapshots.resize(count);
        count = talvo::capture::decodeSnapshots(r, snapshots.data(), snapshots.size());
    }
    for (size_t i = 0; i < count; ++i) printDecoded(kSnapshotFields, &snapshots[i]);
}

// A record can decode as an order return, a trade return, both or neither, and each one that
// decodes gets its own indented line.
void printReturns(const Record& r) {
    TALVOOrderRtnField order;
    TALVOMatchRtnField trade;
    if (talvo::capture::decodeOrderReturn(r, &order)) printDecoded(kOrderReturnFields, &order);
    if (talvo::capture::decodeTradeReturn(r, &trade)) printDecoded(kTradeReturnFields, &trade);
}

}  // namespace

int catCommand(const char* file) {
    CaptureInput input;
    if (!input.open(file)) return 1;
    std::vector<TALVODepthMarketDataField> snapshots(16);
    Record r;
    while (input.next(&r)) {
        const std::string time = utcTime(r.wallNs);
        // Lost records carry only a count and are not decoded.
        if (r.kind == Kind::kLost) {
            std::printf("%s lost %" PRIu64 " lines\n", time.c_str(), r.lost);
            continue;
        }
        if (r.kind == Kind::kDatagram) {
            // A datagram is shown by its size; its snapshots, if any, follow from printSnapshots.
            std::printf("%s %-3s #%u datagram %zu bytes\n", time.c_str(),
                        directionName(r.direction), r.connection, r.length);
        } else {
            std::printf("%s %-3s #%u %ld ", time.c_str(), directionName(r.direction), r.connection,
                        r.code());
            // The line is written by its length, not as a C string.
            std::fwrite(r.data, 1, r.length, stdout);
            std::putchar('\n');
        }
        // Every market-data record goes to snapshot decoding and every other record, datagrams
        // included, to the return decoders.
        if (r.library == talvo::capture::Library::kMd) {
            printSnapshots(r, snapshots);
        } else {
            printReturns(r);
        }
    }
    // stdout is flushed before finish may write to standard error, so a damage message follows the
    // records printed before it.
    std::fflush(stdout);
    return input.finish();
}

}  // namespace talvo_capture_tool
