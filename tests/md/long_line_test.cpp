// Whole lines from a real md front socket: a long market-data line in many TCP
// pieces arrives whole, an over-long one is dropped whole (never cut) and the next
// line still arrives, and a new connection starts a new line.
#include <string>
#include <vector>

#include "MdTestSupport.h"

namespace mdtest {
namespace {

// A market-data line with `padding` characters in its first (skipped) field, so
// that the instrument and the fields after the padding show whether the line was cut.
std::string mdLine(const std::string& instrument, size_t padding) {
    std::string line = "1015|" + std::string(padding, 'p');
    for (int i = 2; i < 27; ++i) {
        line += '|';
        if (i == 2) line += instrument;
        if (i == 12) line += "99";
        if (i == 17) line += "09:30:01.500";
        if (i == 21) line += "4321.5";
    }
    return line + "\r\n";
}

std::vector<std::string> pieces(const std::string& text, size_t size) {
    std::vector<std::string> out;
    for (size_t at = 0; at < text.size(); at += size) out.push_back(text.substr(at, size));
    return out;
}

class MdLongLineTest : public MdFixture {};

TEST_F(MdLongLineTest, LineOf20000CharactersIn1500BytePiecesArrivesWhole) {
    startFront();
    connect();
    auto id = *front_->newestSession();
    ASSERT_TRUE(front_->sendSplit(id, pieces(mdLine("ag2412", 20000 - 120), 1500), 1ms));
    ASSERT_TRUE(spi_.waitFor("md", 1, 5s));
    auto md = spi_.of("md");
    ASSERT_EQ(md.size(), 1u);
    EXPECT_STREQ(md[0].md.instrumentID, "ag2412");
    EXPECT_STREQ(md[0].md.UpdateTime, "09:30:01");
    EXPECT_DOUBLE_EQ(md[0].md.AskPrice1, 4321.5);
}

TEST_F(MdLongLineTest, Line200KiBLongIsDroppedAndTheNextLineArrives) {
    startFront();
    connect();
    auto id = *front_->newestSession();
    std::string text = mdLine("cut2412", 200 * 1024) + mdLine("ag2412", 10);
    ASSERT_TRUE(front_->sendSplit(id, pieces(text, 16384), 1ms));
    ASSERT_TRUE(spi_.waitFor("md", 1, 5s));
    std::this_thread::sleep_for(50ms);
    auto md = spi_.of("md");
    ASSERT_EQ(md.size(), 1u);
    EXPECT_STREQ(md[0].md.instrumentID, "ag2412");
    EXPECT_DOUBLE_EQ(md[0].md.AskPrice1, 4321.5);
}

TEST_F(MdLongLineTest, NewConnectionDoesNotContinueTheOldPartialLine) {
    startFront();
    connect();
    auto id = *front_->newestSession();
    front_->send(id, "1028|44|-9|half a li");
    front_->close(id);
    ASSERT_TRUE(spi_.waitFor("disconnected", 1, 3s));
    ASSERT_EQ(init(url()), 0);
    ASSERT_TRUE(spi_.waitFor("connected", 2, 3s));
    front_->send(*front_->newestSession(), "1028|45|-8|fresh\r\n");
    ASSERT_TRUE(spi_.waitFor("error", 1, 3s));
    auto errors = spi_.of("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].code, -8);
    EXPECT_EQ(errors[0].text, "fresh");
}

}  // namespace
}  // namespace mdtest
