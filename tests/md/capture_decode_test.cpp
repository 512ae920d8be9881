// decodeSnapshots on captured md records: a 1015 line, a binary snapshot and a unicast
// datagram decode as the library decodes them; a capacity below the count writes only what
// fits; junk, cut payloads and records of another kind or side give 0.
#include <cstring>
#include <string>

#include "public/protocol/MarketDataLayout.h"
#include "public/protocol/UdpSnapshotLayout.h"
#include "talvo/TALVOCaptureDecode.h"

namespace {

using talvo::capture::decodeSnapshots;
using talvo::capture::Direction;
using talvo::capture::Kind;
using talvo::capture::Library;
using talvo::capture::Record;

// A snapshot with every member that expectSample checks set; memset zeroes the rest, so text
// fields are terminated.
TALVODepthMarketDataField sample(const char* instrument, double last) {
    TALVODepthMarketDataField s;
    std::memset(&s, 0, sizeof s);
    std::strcpy(s.tradingDay, "20261214");
    std::strcpy(s.instrumentID, instrument);
    std::strcpy(s.exchangeID, "SHFE");
    // Millisecond text. The decoders give UpdateTime without it and UpdateMillisec 500.
    std::strcpy(s.UpdateTime, "09:30:01.500");
    std::strcpy(s.ZephraTime, "09:30:01.501");
    s.lastPrice = last;
    s.Volume = 1200;
    s.openInterest = 34567;
    // Bid and ask sit 0.5 below and above last, e.g. 71230 and 71231 for last 71230.5.
    s.BidPrice1 = last - 0.5;
    s.BidVolume1 = 3;
    s.AskPrice1 = last + 0.5;
    s.AskVolume1 = 4;
    s.upperLimitPrice = 80000;
    s.turnover = 123456789.25;
    return s;
}

// Encodes through the library's own 1015 encoder, so the decoder is compared against it.
std::string line1015(const TALVODepthMarketDataField& s) {
    char buf[1024];
    // The encoded length includes the trailing "\r\n", so a real line is longer than 2.
    const int n = TALVOAPI::EncodeMarketDataLine(s, buf, sizeof buf);
    EXPECT_GT(n, 2);
    return std::string(buf, static_cast<size_t>(n));  // with its "\r\n"
}

std::string datagram287(const TALVODepthMarketDataField& s) {
    // A zero-filled buffer of exactly the snapshot size for the encoder to fill.
    std::string out(TALVOAPI::kSnapshotSize, '\0');
    TALVOAPI::EncodeUdpSnapshot(s, "SQ", 93001500, &out[0]);
    return out;
}

// The record only points into payload, which must live as long as the record is used.
Record record(Kind kind, const std::string& payload, Direction direction = Direction::kIn,
              Library library = Library::kMd) {
    Record r;
    r.kind = kind;
    r.direction = direction;
    r.library = library;
    r.data = payload.data();
    // The length comes from the string, so payloads with embedded zero bytes keep their full size.
    r.length = payload.size();
    return r;
}

void expectSample(const TALVODepthMarketDataField& got, const char* instrument, double last) {
    EXPECT_STREQ(got.instrumentID, instrument);
    EXPECT_STREQ(got.exchangeID, "SHFE");
    EXPECT_STREQ(got.UpdateTime, "09:30:01");
    EXPECT_EQ(got.UpdateMillisec, 500);
    EXPECT_EQ(got.lastPrice, last);
    EXPECT_EQ(got.Volume, 1200);
    EXPECT_EQ(got.openInterest, 34567);
    EXPECT_EQ(got.BidPrice1, last - 0.5);
    EXPECT_EQ(got.AskVolume1, 4);
    EXPECT_EQ(got.upperLimitPrice, 80000);
    EXPECT_EQ(got.turnover, 123456789.25);
}

TEST(CaptureDecodeSnapshots, ReceivedMarketDataLine) {
    std::string line = line1015(sample("cu2601", 71230.5));
    line.resize(line.size() - 2);  // a capture keeps lines without "\r\n"
    TALVODepthMarketDataField out[2];
    // There is room for 2, but one line holds one snapshot, so the count is 1.
    ASSERT_EQ(decodeSnapshots(record(Kind::kLine, line), out, 2), 1u);
    expectSample(out[0], "cu2601", 71230.5);
    EXPECT_STREQ(out[0].tradingDay, "20261214");
    // A line carries both the trading day and ZephraTime, unlike the binary snapshot.
    EXPECT_STREQ(out[0].ZephraTime, "09:30:01.501");
}

TEST(CaptureDecodeSnapshots, BinarySnapshotDatagram) {
    const std::string datagram = datagram287(sample("al2602", 20100));
    TALVODepthMarketDataField out;
    ASSERT_EQ(decodeSnapshots(record(Kind::kDatagram, datagram), &out, 1), 1u);
    expectSample(out, "al2602", 20100);
    EXPECT_STREQ(out.tradingDay, "");  // not in the datagram
}

// Of four 1015 lines only the three whole ones count; the heartbeat and the 30-byte cut tail add
// none.
TEST(CaptureDecodeSnapshots, UnicastDatagramLinesAndASmallCapacity) {
    // Three snapshots, a heartbeat between them and an unfinished tail.
    const std::string datagram = line1015(sample("a1", 1)) + "1000|\r\n" +
                                 line1015(sample("a2", 2)) + line1015(sample("a3", 3)) +
                                 line1015(sample("a4", 4)).substr(0, 30);
    TALVODepthMarketDataField out[4];
    // Zeroed so that an empty out[3] shows the cut tail wrote nothing.
    std::memset(out, 0, sizeof out);
    ASSERT_EQ(decodeSnapshots(record(Kind::kDatagram, datagram), out, 4), 3u);
    expectSample(out[0], "a1", 1);
    // out[2] holding a3 shows that the heartbeat took no slot.
    expectSample(out[2], "a3", 3);
    EXPECT_STREQ(out[3].instrumentID, "");

    // The count of the whole datagram, only the first written.
    std::memset(out, 0, sizeof out);
    // With capacity 1 the return is still 3: the count covers the whole datagram, and writes stop
    // at capacity.
    EXPECT_EQ(decodeSnapshots(record(Kind::kDatagram, datagram), out, 1), 3u);
    expectSample(out[0], "a1", 1);
    EXPECT_STREQ(out[1].instrumentID, "");
    // A null array with capacity 0 only counts.
    EXPECT_EQ(decodeSnapshots(record(Kind::kDatagram, datagram), nullptr, 0), 3u);
}

TEST(CaptureDecodeSnapshots, NothingFromJunkCutPayloadsOrOtherRecords) {
    const TALVODepthMarketDataField s = sample("cu2601", 71230.5);
    std::string line = line1015(s);
    line.resize(line.size() - 2);
    std::string refused = datagram287(s);
    // Clearing the flag byte makes the binary decoder refuse an otherwise whole snapshot.
    refused[TALVOAPI::kSnapshotFlagAt] = 0;
    // The payloads live in the table: a record only points at its bytes.
    const struct {
        const char* what;
        Kind kind;
        std::string payload;
        Direction direction;
        Library library;
    } cases[] = {
        {"line cut before its last field", Kind::kLine, line.substr(0, line.size() / 2),
         Direction::kIn, Library::kMd},
        {"another code", Kind::kLine, "1000|", Direction::kIn, Library::kMd},
        {"junk line", Kind::kLine, std::string("\xff\x01|||\0|", 7), Direction::kIn, Library::kMd},
        {"empty line", Kind::kLine, "", Direction::kIn, Library::kMd},
        {"sent, not received", Kind::kLine, line, Direction::kOut, Library::kMd},
        {"a trader line", Kind::kLine, line, Direction::kIn, Library::kTrader},
        {"snapshot cut short", Kind::kDatagram, datagram287(s).substr(0, 200), Direction::kIn,
         Library::kMd},
        {"snapshot refused", Kind::kDatagram, refused, Direction::kIn, Library::kMd},
        {"junk datagram", Kind::kDatagram, std::string(287, '\x7f'), Direction::kIn, Library::kMd},
        {"lines without an end", Kind::kDatagram, line, Direction::kIn, Library::kMd},
        {"lost record", Kind::kLost, "", Direction::kIn, Library::kMd},
    };
    for (const auto& c : cases) {
        TALVODepthMarketDataField out;
        // Filled with 0x5a so that any write by the decoder shows in the check below.
        std::memset(&out, 0x5a, sizeof out);
        EXPECT_EQ(decodeSnapshots(record(c.kind, c.payload, c.direction, c.library), &out, 1), 0u)
            << c.what;
        // Only the first byte is checked; it stays 0x5a unless something was written.
        EXPECT_EQ(out.instrumentID[0], 0x5a) << c.what << ": written though none decoded";
    }
}

TEST(CaptureDecodeSnapshots, LineLongerThanTheStackCopy) {
    // A 1015 line with a long trailing field still decodes (the copy moves to the heap).
    std::string line = line1015(sample("cu2601", 71230.5));
    line.resize(line.size() - 2);
    // Appends a 5000-byte field after the last one; the decoded members must stay those of the
    // sample.
    line += "|" + std::string(5000, 'z');
    TALVODepthMarketDataField out;
    ASSERT_EQ(decodeSnapshots(record(Kind::kLine, line), &out, 1), 1u);
    expectSample(out, "cu2601", 71230.5);
}

}  // namespace
