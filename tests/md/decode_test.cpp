// The market-data layout on its own (decode rules, the time split, the simulator's encoding
// round trip) and the dispatch task's line reassembly driven directly with data buffers.
#include <string>
#include <vector>

#include "MdTestSupport.h"
#include "mdapi/global/TALVOGlobal.h"
#include "mdapi/processing/DataProcThread.h"
#include "public/protocol/MarketDataLayout.h"
#include "sim/md/MdFeed.h"

namespace mdtest {
namespace {

using TALVOAPI::data_node;
using TALVOAPI::DecodeMarketDataLine;

// Builds a 1015 line of `fields` fields (fields-1 separators). Field 2 holds ag2412, field 12
// holds volume 99 and field 17 holds the update time; all other fields are empty. The default of
// 27 gives fields 0 to 26.
std::string lineWith(const std::string& updateTime, int fields = 27) {
    std::string line = "1015";
    for (int i = 1; i < fields; ++i) {
        line += '|';
        if (i == 2) line += "ag2412";
        if (i == 12) line += "99";
        if (i == 17) line += updateTime;
    }
    return line;
}

// The time field splits at the dot. Digits after it are read as a plain number, so ".5" gives 5,
// not 500. The field is cut at 12 characters, so "09:30:01.500999" keeps ".500". An empty field
// gives an empty time and 0.
TEST(MdDecodeTest, UpdateTimeAndMilliseconds) {
    struct Case {
        std::string field;
        const char* time;
        int millis;
    };
    const Case cases[] = {
        {"09:30:01.500", "09:30:01", 500},    {"09:30:01", "09:30:01", 0},
        {"09:30:01.5", "09:30:01", 5},        {"", "", 0},
        {"09:30:01.500999", "09:30:01", 500},  // cut at 12 characters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        TALVODepthMarketDataField md;
        const std::string line = lineWith(c.field);
        ASSERT_TRUE(DecodeMarketDataLine(line.c_str(), line.size(), &md));
        EXPECT_STREQ(md.UpdateTime, c.time);
        EXPECT_EQ(md.UpdateMillisec, c.millis);
        EXPECT_EQ(md.Volume, 99);
    }
}

// With 26 fields the last index is 25, so the line ends before field 26 and is refused. In the
// second line, substr(6) drops the template's "1015||", so field 2 becomes 80 x's followed by
// ag2412; only the first 63 characters reach instrumentID.
TEST(MdDecodeTest, LineEndingBeforeField26IsRefused) {
    TALVODepthMarketDataField md;
    const std::string shortLine = lineWith("09:30:01.500", 26);
    EXPECT_FALSE(DecodeMarketDataLine(shortLine.c_str(), shortLine.size(), &md));
    const std::string longText = "1015||" + std::string(80, 'x') + lineWith("", 27).substr(6);
    ASSERT_TRUE(DecodeMarketDataLine(longText.c_str(), longText.size(), &md));
    EXPECT_EQ(std::string(md.instrumentID), std::string(63, 'x'));
}

// The simulator's encoder and the decoder must agree field for field. A negative open interest
// survives, and "14:59:59.999" splits into UpdateTime "14:59:59" and 999 milliseconds.
TEST(MdDecodeTest, SimulatorEncodingRoundTrips) {
    TALVODepthMarketDataField in{};
    std::strcpy(in.instrumentID, "cu2501");
    std::strcpy(in.tradingDay, "20261214");
    std::strcpy(in.exchangeID, "SHFE");
    in.lastPrice = 71230.5;
    in.Volume = 1234567;
    in.openInterest = -5;
    in.BidVolume1 = 3;
    in.AskPrice1 = 0.25;
    in.lowerLimitPrice = 64000;
    std::strcpy(in.UpdateTime, "14:59:59.999");
    std::strcpy(in.ZephraTime, "T1");
    const std::string line = talvo::sim::MdFeed::snapshotLine(in);
    TALVODepthMarketDataField out;
    ASSERT_TRUE(DecodeMarketDataLine(line.c_str(), line.size(), &out));
    EXPECT_STREQ(out.instrumentID, "cu2501");
    EXPECT_DOUBLE_EQ(out.lastPrice, 71230.5);
    EXPECT_EQ(out.Volume, 1234567);
    EXPECT_EQ(out.openInterest, -5);
    EXPECT_EQ(out.BidVolume1, 3);
    EXPECT_DOUBLE_EQ(out.AskPrice1, 0.25);
    EXPECT_DOUBLE_EQ(out.lowerLimitPrice, 64000);
    EXPECT_STREQ(out.UpdateTime, "14:59:59");
    EXPECT_EQ(out.UpdateMillisec, 999);
    EXPECT_STREQ(out.ZephraTime, "T1");
}

// Drives a dispatch task directly: buffers in, callbacks out, on this thread.
class MdReassemblyTest : public ::testing::Test {
  protected:
    // Registers the recording spi so that lines dispatched by task_ land in spi_.
    void SetUp() override { global_.setCallback(&spi_); }
    // Copies the bytes into a pooled node, processes it synchronously on this thread, then returns
    // the node to the pool. The bytes must fit one node's payload.
    void feed(const std::string& bytes) {
        data_node* node = global_.get_ptr();
        ASSERT_LE(bytes.size(), TALVOAPI::kNodePayload);
        std::memcpy(node->buffer, bytes.data(), bytes.size());
        node->length = bytes.size();
        task_.process(node);
        global_.recycle(node);
    }

    RecordingSpi spi_;
    TALVOAPI::TALVOGlobal global_;
    // Declared after global_, since members initialise in declaration order and the task needs a
    // constructed global.
    TALVOAPI::DataProcThread task_{&global_};
};

// Trace: 10 bytes with no line end dispatch nothing. The second piece stops at the "\r", and a
// lone "\r" is not yet a line end. The third piece's leading "\n" completes line one, a full copy
// follows as line two, and 5 bytes stay carried. The final piece completes line three and empties
// the carry.
TEST_F(MdReassemblyTest, PiecesJoinIntoLines) {
    const std::string line = lineWith("09:30:01.500") + "\r\n";
    feed(line.substr(0, 10));
    EXPECT_EQ(spi_.count("md"), 0u);
    feed(line.substr(10, line.size() - 11));  // ends on the "\r"
    EXPECT_EQ(spi_.count("md"), 0u);
    feed(line.substr(line.size() - 1) + line + line.substr(0, 5));
    EXPECT_EQ(spi_.count("md"), 2u);
    EXPECT_EQ(task_.leftoverLength(), 5u);
    feed(line.substr(5));
    EXPECT_EQ(spi_.count("md"), 3u);
    EXPECT_EQ(task_.leftoverLength(), 0u);
}

// The loop sends whole payloads until more than kMaxLine bytes have gone without a line end. The
// following "\r\n" only closes the discarded line, and the 1028 line after it is decoded normally
// as an error with text "after".
TEST_F(MdReassemblyTest, OverlongLineIsDroppedWholeNeverCut) {
    // More than the bound without a line end: nothing is dispatched, not even a
    // cut market-data line, and the line after the end arrives.
    const std::string head = lineWith("09:30:01.500");
    feed(head.substr(0, 20));
    const std::string junk(TALVOAPI::kNodePayload, 'x');
    for (size_t sent = 0; sent <= TALVOAPI::LineReader::kMaxLine; sent += junk.size()) feed(junk);
    feed("\r\n1028|1|-1|after\r\n");
    EXPECT_EQ(spi_.count("md"), 0u);
    ASSERT_EQ(spi_.count("error"), 1u);
    EXPECT_EQ(spi_.of("error")[0].text, "after");
    EXPECT_EQ(task_.leftoverLength(), 0u);
}

// The first feed has no line end, so "old conn" stays carried. A node flagged
// kNodeStartsConnection discards that carry; otherwise it would prefix "new conn" and the error
// text would differ.
TEST_F(MdReassemblyTest, NewConnectionStartsWithAnEmptyCarry) {
    feed("1028|2|-1|old conn");
    data_node* node = global_.get_ptr();
    const std::string line = "1028|3|-1|new conn\r\n";
    std::memcpy(node->buffer, line.data(), line.size());
    node->length = line.size();
    node->reserved = TALVOAPI::kNodeStartsConnection;
    task_.process(node);
    global_.recycle(node);
    ASSERT_EQ(spi_.count("error"), 1u);
    EXPECT_EQ(spi_.of("error")[0].text, "new conn");
}

// A node marked singleLine is decoded as one complete line. The third field, -3, becomes the error
// code.
TEST_F(MdReassemblyTest, LocalLinesAreTakenWhole) {
    data_node* node = global_.get_ptr();
    const std::string line = "1028|4|-3|bad field\r\n";
    std::memcpy(node->buffer, line.data(), line.size());
    node->length = line.size();
    node->singleLine = 1;
    task_.process(node);
    global_.recycle(node);
    ASSERT_EQ(spi_.count("error"), 1u);
    EXPECT_EQ(spi_.of("error")[0].code, -3);
}

// The block supplies 2047 nodes before falling back to the heap, marked by heapFlag 1. The taken
// nodes are recycled first, then the queue accepts 32767 pushes and refuses the next.
TEST_F(MdReassemblyTest, BufferBlockAndQueueCapacities) {
    std::vector<data_node*> taken;
    for (int i = 0; i < 2047; ++i) taken.push_back(global_.get_ptr());
    for (data_node* n : taken) EXPECT_EQ(n->heapFlag, 0);
    data_node* extra = global_.get_ptr();  // the block is exhausted: ~20 ms, then the heap
    EXPECT_EQ(extra->heapFlag, 1);
    global_.recycle(extra);
    for (data_node* n : taken) global_.recycle(n);
    for (int i = 0; i < 32767; ++i) ASSERT_TRUE(global_.push(nullptr));
    EXPECT_FALSE(global_.push(nullptr));  // full, and no dispatch task to make room
}

}  // namespace
}  // namespace mdtest
