// Line reassembly of the callback task: lines split across received buffers,
// generated single-line nodes, over-long lines and NUL bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingSpi.h"
#include "public/link/FrontLink.h"
#include "trader/session/CSessionHandle.h"
#include "trader/tasks/CCallBackTask.h"

namespace {

using talvo::test::RecordingSpi;
using TALVOAPI::CCallBackTask;
using TALVOAPI::CSessionHandle;

// Drives CCallBackTask directly, with no front. Bytes go in through consumeRaw, and the callbacks
// the session dispatches land in spi_.
class ReassemblyTest : public ::testing::Test {
  protected:
    void SetUp() override { session_.setCallback(&spi_); }
    void TearDown() override { session_.setCallback(nullptr); }

    // A NUL is appended after the bytes but is not counted in the length handed to consumeRaw.
    void feed(const std::string& bytes) {
        std::vector<char> buf(bytes.begin(), bytes.end());
        buf.push_back('\0');
        task_.consumeRaw(buf.data(), bytes.size());
    }
    std::vector<std::string> events() { return spi_.events(); }

    RecordingSpi spi_;
    CSessionHandle session_;
    CCallBackTask task_{&session_};
};

const char kLogin[] = "1051|7|000000000123|0|100|77|a|b|c|d|e|X";
const char kError[] = "1028|3|77|acc|-9|1|2|bad|IF1509|err";

TEST_F(ReassemblyTest, LineSplitAcrossTwoBuffersIsDispatchedWhole) {
    // The 1000 line produces no event. The first two characters of the login are carried over
    // until the rest of the line and its CRLF arrive.
    feed(std::string("1000\r\n") + std::string(kLogin, 2));
    EXPECT_TRUE(events().empty());
    feed(std::string(kLogin + 2) + "\r\n");
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].rfind("OnRspUserLogin lRequestID=7 accountID=000000000123 loginResult=0 "
                                "sessionID=77 initLocalOrderID=100 loginExtInfo=X",
                                0),
              0u)
        << events()[0];
}

// Feeding one byte at a time forces a carry at every position. e[0] == e[2] shows the carry is
// cleared after each line, so no bytes leak into the next line.
TEST_F(ReassemblyTest, EveryLineFedOneByteAtATimeArrivesIntact) {
    std::string stream = std::string(kError) + "\r\n" + kLogin + "\r\n" + kError + "\r\n";
    for (char c : stream) feed(std::string(1, c));
    auto e = events();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0], e[2]);
    EXPECT_EQ(e[0],
              "OnRtnErrorMsg nErrorID=-9 requestID=3 sessionID=77 accountID=acc localOrderID=1 "
              "zphOrderID=2 errorMsg=bad instrumentID=IF1509");
}

TEST_F(ReassemblyTest, CarriageReturnAndLineFeedInDifferentBuffers) {
    // A CR at the end of one buffer and an LF at the start of the next still end exactly one line.
    feed(std::string(kError) + "\r");
    feed("\n");
    EXPECT_EQ(events().size(), 1u);
}

TEST_F(ReassemblyTest, LongLineInPiecesArrivesWholeAndOverlongOneIsDropped) {
    // A 3000-character line in three pieces is one line; one over the bound is
    // dropped whole and the line after it survives.
    std::string longLine = "1028|1|0|acc|-5|0|0|" + std::string(3000, 'x') + "|i|err";
    feed(longLine.substr(0, 2000));
    feed(longLine.substr(2000, 900));
    feed(longLine.substr(2900) + "\r\n");
    // The line is about 70 KiB, beyond the bound, and is dropped including its tail. The kError
    // line that follows in the same buffer is still dispatched.
    std::string overlong = "1028|2|0|acc|-6|0|0|" + std::string(70 * 1024, 'y') + "|i|err";
    feed(overlong.substr(0, 40000));
    feed(overlong.substr(40000) + "\r\n" + kError + "\r\n");
    auto e = events();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_NE(e[0].find("nErrorID=-5 requestID=1 "), std::string::npos);
    EXPECT_NE(e[0].find(" instrumentID=i"), std::string::npos) << "the end of the line arrived";
    EXPECT_NE(e[1].find("requestID=3 "), std::string::npos);
}

TEST_F(ReassemblyTest, NewConnectionStartsWithAnEmptyCarry) {
    feed(std::string(kError).substr(0, 12));
    // startConnection drops the 12 carried characters. Without this, they would be prefixed to the
    // login line and spoil it.
    task_.startConnection();
    feed(std::string(kLogin) + "\r\n");
    auto e = events();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].rfind("OnRspUserLogin lRequestID=7", 0), 0u) << e[0];
}

TEST_F(ReassemblyTest, SingleLineNodeDoesNotDisturbTheCarry) {
    feed(std::string(kError).substr(0, 10));
    TALVOAPI::data_node* node = CSessionHandle::getNewDataObj();
    std::snprintf(node->buffer, sizeof node->buffer, "%s\r\n", kLogin);
    node->length = std::strlen(node->buffer);
    session_.push(node);
    TALVOAPI::data_node* popped = nullptr;
    ASSERT_TRUE(session_.link().ring().pop(popped));
    ASSERT_EQ(popped, node);
    // The callback task dispatches single-line nodes without touching the carry.
    task_.runIn(popped->buffer, static_cast<int>(std::strlen(kLogin)));
    session_.link().ring().recycle(popped);
    feed(std::string(kError).substr(10) + "\r\n");
    auto e = events();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].rfind("OnRspUserLogin", 0), 0u);
    EXPECT_EQ(e[1].rfind("OnRtnErrorMsg nErrorID=-9", 0), 0u);
}

TEST_F(ReassemblyTest, UnknownCodesAndEmptyLinesAreIgnored) {
    // Empty lines, the unknown code 99999, a line with no numeric code and a negative code produce
    // no callback.
    feed("\r\n\r\n99999|x\r\nabc\r\n-5|\r\n");
    EXPECT_TRUE(events().empty());
}

TEST_F(ReassemblyTest, NothingIsDispatchedWithoutCallbackObject) {
    // With no callback object set, complete lines are consumed without dispatch.
    session_.setCallback(nullptr);
    feed(std::string(kError) + "\r\n");
    EXPECT_TRUE(events().empty());
}

}  // namespace
