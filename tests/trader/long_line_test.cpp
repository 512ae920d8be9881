// Whole lines from a real front socket: a long line in many TCP pieces arrives
// whole, an over-long one is dropped whole and the next line still arrives, and a
// new connection never joins its first line to the old connection's partial one.
#include <chrono>
#include <string>
#include <vector>

#include "TraderFixture.h"

using namespace std::chrono_literals;
using talvo::test::TraderFixture;

namespace {

class LongLineTest : public TraderFixture {};

// An error line whose long message sits between the identifying fields.
std::string errorLine(int request, size_t padding) {
    return "1028|" + std::to_string(request) + "|0|acc|-9|0|0|" + std::string(padding, 'm') +
           "|END" + std::to_string(request) + "|err\r\n";
}

std::vector<std::string> pieces(const std::string& text, size_t size) {
    std::vector<std::string> out;
    for (size_t at = 0; at < text.size(); at += size) out.push_back(text.substr(at, size));
    return out;
}

TEST_F(LongLineTest, LineOf20000CharactersIn1500BytePiecesArrivesWhole) {
    connect();
    auto id = *front_->newestSession();
    std::string line = errorLine(41, 20000 - 40);
    ASSERT_TRUE(front_->sendSplit(id, pieces(line, 1500), 1ms));
    auto e = spi_.waitFor("OnRtnErrorMsg nErrorID=-9 requestID=41 ", 5s);
    ASSERT_TRUE(e);
    EXPECT_NE(e->find("instrumentID=END41"), std::string::npos)
        << "cut line: " << e->substr(0, 200);
}

TEST_F(LongLineTest, Line200KiBLongIsDroppedAndTheNextLineArrives) {
    connect();
    auto id = *front_->newestSession();
    std::string text = errorLine(42, 200 * 1024) + errorLine(43, 10);
    ASSERT_TRUE(front_->sendSplit(id, pieces(text, 16384), 1ms));
    auto e = spi_.waitFor("OnRtnErrorMsg nErrorID=-9 requestID=43 ", 5s);
    ASSERT_TRUE(e);
    EXPECT_NE(e->find("instrumentID=END43"), std::string::npos);
    for (const std::string& ev : spi_.events())
        EXPECT_EQ(ev.find("requestID=42 "), std::string::npos);
}

TEST_F(LongLineTest, NewConnectionDoesNotContinueTheOldPartialLine) {
    connect();
    auto id = *front_->newestSession();
    front_->send(id, "1028|44|0|acc|-9|0|0|half a li");
    front_->close(id);
    ASSERT_TRUE(spi_.waitFor("OnFrontDisconnected", 3s));
    // The next connection's first bytes are a whole line of their own.
    ASSERT_EQ(init(url()), 0);
    ASSERT_TRUE(front_->waitForSessions(1, 2s));
    auto next = *front_->newestSession();
    front_->send(next, errorLine(45, 10));
    auto e = spi_.waitFor("OnRtnErrorMsg nErrorID=-9 requestID=45 ", 3s);
    ASSERT_TRUE(e);
    EXPECT_NE(e->find("instrumentID=END45"), std::string::npos) << *e;
    for (const std::string& ev : spi_.events())
        EXPECT_EQ(ev.find("requestID=44 "), std::string::npos);
}

}  // namespace
