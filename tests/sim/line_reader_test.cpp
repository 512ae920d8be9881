// Line cutting and field splitting of received bytes: lines split across reads, bare LF,
// over-long input dropped without losing the lines after it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/net/LineFields.h"
#include "sim/net/LineReader.h"

namespace talvo::sim {
namespace {

// One line as the reader reported it: its bytes without the terminator, and whether CR LF (true)
// or a bare LF (false) ended it. operator== lets whole vectors of lines be compared in EXPECT_EQ.
struct Cut {
    std::string text;
    bool crlf;
    bool operator==(const Cut& o) const { return text == o.text && crlf == o.crlf; }
};

// Feeds the chunks in order to one reader, as successive reads would arrive, and collects every
// line the callback reports. Each view is copied into a std::string as it is reported, and a tail
// without LF adds nothing here.
std::vector<Cut> feedAll(LineReader& reader, const std::vector<std::string>& chunks) {
    std::vector<Cut> out;
    for (const auto& chunk : chunks) {
        reader.feed(chunk.data(), chunk.size(), [&](std::string_view line, bool crlf) {
            out.push_back({std::string(line), crlf});
        });
    }
    return out;
}

TEST(LineReader, CutsLinesWhereverTheReadsEnd) {
    struct Case {
        const char* name;
        std::vector<std::string> chunks;
        std::vector<Cut> lines;
    };
    const std::vector<Case> cases = {
        {"two in one read", {"1000\r\n1002|a|b\r\n"}, {{"1000", true}, {"1002|a|b", true}}},
        {"split in the code", {"10", "00\r\n"}, {{"1000", true}}},
        {"split between CR and LF", {"1000\r", "\n"}, {{"1000", true}}},
        {"byte by byte", {"1", "0", "0", "9", "|", "7", "\r", "\n"}, {{"1009|7", true}}},
        {"bare LF is reported", {"1000\n"}, {{"1000", false}}},
        {"empty line", {"\r\n1000\r\n"}, {{"", true}, {"1000", true}}},
        {"incomplete tail is kept", {"1000\r\n10"}, {{"1000", true}}},
        {"NUL bytes stay in the line",
         {std::string("1\0"
                      "2\r\n",
                      5)},
         {{std::string("1\0"
                       "2",
                       3),
           true}}},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh reader capped at 64 bytes, longer than any line in the table, so
        // no case should drop a line.
        LineReader reader(64);
        EXPECT_EQ(feedAll(reader, c.chunks), c.lines) << c.name;
        EXPECT_EQ(reader.droppedLines(), 0u) << c.name;
    }
}

TEST(LineReader, DropsOverLongLinesAndKeepsGoing) {
    // With a cap of 16, the 40 x's are dropped. The y's, 10 + 10 + 1000 + 2 = 1022 bytes spread
    // over four reads, are dropped as one line, which gives two drops.
    LineReader reader(16);
    // Over-long within one read, then over-long across reads, each followed by a good line.
    auto lines = feedAll(reader, {std::string(40, 'x') + "\r\n1000\r\n", std::string(10, 'y'),
                                  std::string(10, 'y'), std::string(1000, 'y'), "yy\r\n1002\r\n"});
    EXPECT_EQ(lines, (std::vector<Cut>{{"1000", true}, {"1002", true}}));
    EXPECT_EQ(reader.droppedLines(), 2u);
    // No bytes stay buffered after the final CR LF, even though 1022 over-long bytes passed
    // through.
    EXPECT_EQ(reader.pendingBytes(), 0u);
}

TEST(LineReader, LineOfExactlyTheCapIsKept) {
    // The cap counts the line without its terminator: 123456 is exactly 6 bytes and kept, while
    // 1234567 is 7 and dropped. The CR held over the read boundary still marks 1000 as CR LF.
    LineReader reader(6);
    auto lines = feedAll(reader, {"1000\r", "\n123456\n1234567\n"});
    EXPECT_EQ(lines, (std::vector<Cut>{{"1000", true}, {"123456", false}}));
    EXPECT_EQ(reader.droppedLines(), 1u);
}

TEST(LineFields, SplitsAtBarsAndReadsNumbers) {
    // The trailing bar yields an empty seventh field. Indexing past the end gives an empty field,
    // and number() returns the fallback for anything that is not a plain integer.
    LineFields f("1002|15.15.4|1|cpp|-1|0|");
    EXPECT_EQ(f.code(), 1002);
    ASSERT_EQ(f.size(), 7u);
    EXPECT_EQ(f[1], "15.15.4");
    EXPECT_EQ(f.number(4, 99), -1);
    EXPECT_EQ(f[6], "");
    EXPECT_EQ(f[42], "");
    EXPECT_EQ(f.number(1, 99), 99);   // not a plain number
    EXPECT_EQ(f.number(6, 99), 99);   // empty
    EXPECT_EQ(f.number(42, 99), 99);  // missing
}

TEST(LineFields, CodeOnlyForAPlainDecimalFirstField) {
    // Only an unsigned decimal first field that fits is a code: a sign, trailing letters, an empty
    // first field or a 20-digit value all give nullopt.
    EXPECT_EQ(lineCode("1000"), 1000);
    EXPECT_EQ(lineCode("25|7|-3|"), 25);
    EXPECT_EQ(lineCode(""), std::nullopt);
    EXPECT_EQ(lineCode("1000abc"), std::nullopt);
    EXPECT_EQ(lineCode("-5|x"), std::nullopt);
    EXPECT_EQ(lineCode("|1000"), std::nullopt);
    EXPECT_EQ(lineCode("99999999999999999999"), std::nullopt);
}

}  // namespace
}  // namespace talvo::sim
