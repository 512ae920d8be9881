// The front line reader: whole lines across any cut of the stream, lines up to the
// bound delivered whole, longer ones dropped whole with the next line intact, and a
// reset that forgets the partial line of an earlier connection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "public/link/LineReader.h"

namespace {

using TALVOAPI::LineReader;

constexpr size_t kMax = LineReader::kMaxLine;

struct Result {
    std::vector<std::string> lines;
    int drops = 0;
};

// Feeds `stream` in pieces of `piece` bytes, each from a writable copy.
void feedInPieces(LineReader& reader, const std::string& stream, size_t piece, Result& out) {
    for (size_t at = 0; at < stream.size(); at += piece) {
        std::string chunk = stream.substr(at, piece);
        reader.feed(
            &chunk[0], chunk.size(),
            [&](char* line, size_t len) {
                EXPECT_EQ(line[len], '\0');
                out.lines.emplace_back(line, len);
            },
            [&](size_t) { ++out.drops; });
    }
}

struct Case {
    const char* name;
    std::string stream;
    std::vector<std::string> lines;
    int drops;
};

std::vector<Case> cases() {
    const std::string atBound = "1028|" + std::string(kMax - 5, 'b');
    const std::string overBound = "1028|" + std::string(kMax - 4, 'o');
    const std::string huge = "1015|" + std::string(200 * 1024, 'h');
    const std::string longOne = "1028|7|" + std::string(20000 - 7, 'l');
    return {
        {"short lines", "1000\r\n1028|1|x\r\n\r\n", {"1000", "1028|1|x", ""}, 0},
        {"bare CR stays inside the line", "a\rb\r\r\n\n\r\n", {"a\rb\r", "\n"}, 0},
        {"20000 characters", longOne + "\r\n1000\r\n", {longOne, "1000"}, 0},
        {"at the bound", atBound + "\r\n1000\r\n", {atBound, "1000"}, 0},
        {"one over the bound", overBound + "\r\n1000\r\n", {"1000"}, 1},
        {"200 KiB then a normal line", huge + "\r\n1000|after\r\n", {"1000|after"}, 1},
        {"two long ones in a row", huge + "\r\n" + huge + "\r\nend\r\n", {"end"}, 2},
    };
}

TEST(LineReaderTest, EveryCutOfTheStreamGivesTheSameLines) {
    const size_t pieces[] = {1, 2, 7, 1500, 4096, kMax + 1, 1 << 20};
    for (const Case& c : cases()) {
        for (size_t piece : pieces) {
            if (piece == 1 && c.stream.size() > 100000) continue;  // slow, adds nothing
            LineReader reader;
            Result r;
            feedInPieces(reader, c.stream, piece, r);
            EXPECT_EQ(r.lines, c.lines) << c.name << " in pieces of " << piece;
            EXPECT_EQ(r.drops, c.drops) << c.name << " in pieces of " << piece;
            EXPECT_EQ(reader.carried(), 0u) << c.name;
            EXPECT_FALSE(reader.discarding()) << c.name;
        }
    }
}

TEST(LineReaderTest, EndOfAnOverlongLineSplitBetweenCrAndLf) {
    // The dropped line's "\r" ends one piece and its "\n" starts the next.
    const std::string huge(kMax + 10, 'z');
    std::string first = huge + "\r";
    std::string second = "\n1000\r\n";
    LineReader reader;
    Result r;
    feedInPieces(reader, first, first.size(), r);
    feedInPieces(reader, second, second.size(), r);
    EXPECT_EQ(r.lines, std::vector<std::string>{"1000"});
    EXPECT_EQ(r.drops, 1);
}

TEST(LineReaderTest, ResetForgetsThePartialLine) {
    LineReader reader;
    Result r;
    feedInPieces(reader, "1028|old conn", 100, r);
    EXPECT_EQ(reader.carried(), 13u);
    reader.reset();
    feedInPieces(reader, "1000|new\r\n", 100, r);
    EXPECT_EQ(r.lines, std::vector<std::string>{"1000|new"});

    // Also in the middle of a dropped line: the new connection's first line arrives.
    feedInPieces(reader, std::string(kMax + 5, 'x'), 1 << 20, r);
    EXPECT_TRUE(reader.discarding());
    reader.reset();
    feedInPieces(reader, "1000|again\r\n", 100, r);
    EXPECT_EQ(r.lines.back(), "1000|again");
}

}  // namespace
