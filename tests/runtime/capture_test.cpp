// The capture core: records read back in order with their fields; sent secrets are masked; a
// file cut short reads up to its last whole record and is appended to from there; a writer
// that falls behind leaves "lost" records and never holds up the capturing thread.
#include "public/capture/Capture.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "public/capture/CaptureMask.h"
#include "public/capture/CaptureSettings.h"
#include "talvo/TALVOCapture.h"

namespace {

namespace fs = std::filesystem;
using talvo::capture::Direction;
using talvo::capture::Kind;
using talvo::capture::Library;
using talvo::capture::Reader;
using talvo::capture::Record;
using TALVOAPI::Capture;

struct Read {
    std::string line;
    long code;
    Record record;  // its data is gone: the reader reuses the space
};

std::vector<Read> readAll(const std::string& path) {
    std::vector<Read> out;
    Reader reader;
    EXPECT_TRUE(reader.open(path.c_str())) << reader.error();
    Record r;
    while (reader.next(&r)) out.push_back({std::string(r.data, r.length), r.code(), r});
    return out;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class CaptureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("talvo_capture_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(CaptureTest, RecordsReadBackInOrderWithTheirFields) {
    std::string path;
    {
        Capture capture(dir_.string(), Library::kMd);
        ASSERT_TRUE(capture.ok()) << capture.error();
        capture.sent(1, "1002|1.0|cpp\r\n", 14);
        capture.received(1, "1015|0", 6);
        capture.received(2, "1000", 4);
        path = capture.path();
    }
    EXPECT_NE(path.find("/talvo-md-" + std::to_string(::getpid()) + "-"), std::string::npos);
    const auto all = readAll(path);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].line, "1002|1.0|cpp");
    EXPECT_EQ(all[0].record.direction, Direction::kOut);
    EXPECT_EQ(all[1].line, "1015|0");
    EXPECT_EQ(all[1].record.direction, Direction::kIn);
    EXPECT_EQ(all[1].code, 1015);
    EXPECT_EQ(all[2].record.connection, 2u);
    for (const auto& r : all) {
        EXPECT_EQ(r.record.library, Library::kMd);
        EXPECT_EQ(r.record.kind, Kind::kLine);
        EXPECT_GT(r.record.wallNs, 1600000000ull * 1000000000ull);
    }
    EXPECT_LE(all[0].record.monotonicNs, all[1].record.monotonicNs);
    EXPECT_LE(all[1].record.monotonicNs, all[2].record.monotonicNs);
}

// Each secret-bearing request, as the libraries build it, and what the file must hold.
TEST(CaptureMaskTest, MasksThePasswordAndKeyFieldsOnly) {
    struct Case {
        bool md;
        std::string line, masked;
        bool received = false;
    } cases[] = {
        {false, "1051|1|579|579|acct|CIPHER|3|ip|mac||0", "1051|1|579|579|acct|******|3|ip|mac||0"},
        {false, "1050|7|acct|OLD|NEW", "1050|7|acct|******|******"},
        {false, "1063|2|acct|PW|B01|6222|BANKPW|CNY|1|50",
         "1063|2|acct|******|B01|6222|******|CNY|1|50"},
        {true, "1055|1|579|864|acct|CIPHER|3", "1055|1|579|864|acct|******|3"},
        {true, "1051|1|579|579|acct|notsecret", "1051|1|579|579|acct|notsecret"},
        {false, "1050|7", "1050|7"},  // fields missing: nothing to mask, nothing broken
        {false, "25|1|2", "25|1|2"},
        // Received: the version-check answer's cipher key, and nothing sent the same way.
        {false, "1002|FRONT_TRADE|Key16|10|20", "1002|FRONT_TRADE|******|10|20", true},
        {true, "1002|MdKey16|MD|15", "1002|******|MD|15", true},
        {false, "1051|1|acct|0", "1051|1|acct|0", true},
        {false, "1002|1.0|1|cpp", "1002|1.0|1|cpp"},
    };
    for (const Case& c : cases) {
        const char* parts[5];
        size_t lengths[5];
        const int n = TALVOAPI::MaskSecrets(c.md, c.received, c.line.data(), c.line.size(), parts,
                                            lengths, 5);
        std::string joined;
        for (int i = 0; i < n; ++i) joined.append(parts[i], lengths[i]);
        EXPECT_EQ(joined, c.masked) << c.line;
    }
}

TEST_F(CaptureTest, ASentPasswordNeverReachesTheFile) {
    std::string path;
    {
        Capture capture(dir_.string(), Library::kTrader);
        const std::string login = "1051|1|579|579|acct|Zm9vU2VjcmV0|3|ip|mac||0\r\n";
        capture.sent(1, login.data(), login.size());
        path = capture.path();
    }
    EXPECT_EQ(fileText(path).find("Zm9vU2VjcmV0"), std::string::npos);
    EXPECT_EQ(readAll(path).at(0).line, "1051|1|579|579|acct|******|3|ip|mac||0");
}

// A crash in the middle of a record: the records before it read; a new capture of the same
// file appends after them, not after the broken bytes.
TEST_F(CaptureTest, AFileCutShortReadsUpToItsLastWholeRecord) {
    std::string path;
    {
        Capture capture(dir_.string(), Library::kTrader);
        for (int i = 0; i < 10; ++i) {
            const std::string line = "25|" + std::to_string(i);
            capture.received(1, line.data(), line.size());
        }
        path = capture.path();
    }
    const auto whole = fs::file_size(path);
    for (uintmax_t cut : {whole - 1, whole - 3, whole - 33}) {
        fs::resize_file(path, cut);
        const auto all = readAll(path);
        ASSERT_EQ(all.size(), 9u) << cut;
        EXPECT_EQ(all.back().line, "25|8");
        fs::resize_file(path, cut);
    }
    fs::resize_file(path, 10);  // not even the file header
    Reader reader;
    EXPECT_FALSE(reader.open(path.c_str()));
}

// A file of the same name (a process number used again the same day) whose last record was
// cut short: the new capture appends after its last whole record, not after the broken bytes.
TEST_F(CaptureTest, AppendsAfterTheLastWholeRecordOfAnEarlierFile) {
    std::string first;
    uint32_t instance = 0;
    {
        Capture a(dir_.string(), Library::kTrader);
        a.received(1, "1|a", 3);
        a.received(1, "1|b", 3);
        first = a.path();
        instance = a.instance();
    }
    fs::resize_file(first, fs::file_size(first) - 2);
    // The next instance's name, prepared from the cut file.
    const std::string from = "-" + std::to_string(instance) + "-";
    std::string next = first;
    next.replace(next.rfind(from), from.size(), "-" + std::to_string(instance + 1) + "-");
    fs::copy_file(first, next);
    {
        Capture b(dir_.string(), Library::kTrader);
        ASSERT_EQ(b.path(), next);
        b.received(2, "1|c", 3);
    }
    const auto all = readAll(next);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].line, "1|a");
    EXPECT_EQ(all[1].line, "1|c");
}

// A writer stuck on its disk: the capturing thread goes on at full speed, the lines that did
// not fit are counted, and the count is written where they were lost; nothing is lost unseen.
TEST_F(CaptureTest, AWriterThatFallsBehindReportsLostLinesAndNeverBlocks) {
    std::string path;
    constexpr int kLines = 20000;
    std::chrono::nanoseconds longest{0};
    {
        Capture capture(dir_.string(), Library::kTrader, 4096);
        capture.holdWriter(true);
        const std::string line(100, 'x');
        for (int i = 0; i < kLines; ++i) {
            if (i == kLines / 2) capture.holdWriter(false);
            const auto start = std::chrono::steady_clock::now();
            capture.received(1, line.data(), line.size());
            longest = std::max(longest, std::chrono::steady_clock::now() - start);
        }
        path = capture.path();
    }
    EXPECT_LT(longest, std::chrono::milliseconds(50));
    uint64_t lines = 0, lost = 0, lostRecords = 0;
    for (const auto& r : readAll(path)) {
        if (r.record.kind == Kind::kLost) {
            lost += r.record.lost;
            ++lostRecords;
        } else {
            ++lines;
        }
    }
    EXPECT_GT(lost, 0u);
    EXPECT_GE(lostRecords, 1u);
    EXPECT_EQ(lines + lost, static_cast<uint64_t>(kLines));
}

// A size limit: the day goes on in "-2", "-3", ... files, none past the limit, no record split
// across two; a record larger than the limit gets a file of its own.
TEST_F(CaptureTest, AFileAtTheSizeLimitGoesOnInTheDaysNextPart) {
    constexpr uint64_t kLimit = 4096;
    std::string first;  // <name>.tcap, then <name>-2.tcap, <name>-3.tcap, ...
    std::vector<std::string> sent;
    {
        Capture capture(dir_.string(), Library::kTrader, Capture::kDefaultRingBytes, kLimit);
        first = capture.path();
        for (int i = 0; i < 200; ++i) {
            sent.push_back("25|" + std::to_string(i) + "|" + std::string(90, 'x'));
            capture.received(1, sent.back().data(), sent.back().size());
        }
        sent.push_back(std::string(6000, 'y'));  // larger than the limit
        capture.received(1, sent.back().data(), sent.back().size());
        sent.push_back("25|after");
        capture.received(1, sent.back().data(), sent.back().size());
    }
    std::vector<std::string> got;
    int parts = 0;
    for (int part = 1;; ++part) {
        const std::string path =
            part == 1 ? first
                      : first.substr(0, first.size() - 5) + "-" + std::to_string(part) + ".tcap";
        if (!fs::exists(path)) break;
        ++parts;
        const auto records = readAll(path);
        ASSERT_FALSE(records.empty()) << path;
        if (records.size() > 1 || records[0].line.size() < kLimit) {
            EXPECT_LE(fs::file_size(path), kLimit) << path;
        }
        for (const auto& r : records) got.push_back(r.line);
    }
    EXPECT_EQ(got, sent);
    EXPECT_GE(parts, 8);
    EXPECT_EQ(static_cast<int>(std::distance(fs::directory_iterator(dir_), {})), parts);
}

// The trading day the front announces names the file: the one begun under the UTC day before
// it takes its name, and a later trading day starts a new file from its place among the
// records on. What is not a date changes nothing.
TEST_F(CaptureTest, TheAnnouncedTradingDayNamesTheFilesFromThereOn) {
    std::string utcDayFile;
    {
        Capture capture(dir_.string(), Library::kMd);
        utcDayFile = capture.path();
        capture.received(1, "1000|before", 11);
        for (const char* junk : {"2030123", "203012311", "20300231", "2030-1-1", ""})
            capture.tradingDay(junk);
        capture.received(1, "1003|20301231", 13);
        capture.tradingDay("20301231");
        capture.received(1, "1015|after", 10);
        capture.tradingDay("20310102");
        capture.received(1, "1015|next day", 13);
    }
    const std::string base = utcDayFile.substr(0, utcDayFile.size() - 13);  // "YYYYMMDD.tcap"
    auto lines = [](const std::string& path) {
        std::vector<std::string> out;
        for (const auto& r : readAll(path)) out.push_back(r.line);
        return out;
    };
    EXPECT_FALSE(fs::exists(utcDayFile));
    EXPECT_EQ(lines(base + "20301231.tcap"),
              (std::vector<std::string>{"1000|before", "1003|20301231", "1015|after"}));
    EXPECT_EQ(lines(base + "20310102.tcap"), (std::vector<std::string>{"1015|next day"}));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 2);
}

TEST_F(CaptureTest, ADirectoryThatCannotBeWrittenTurnsCaptureOff) {
    Capture capture((dir_ / "missing").string(), Library::kTrader);
    EXPECT_FALSE(capture.ok());
    EXPECT_NE(capture.error().find("missing"), std::string::npos);
    capture.received(1, "1|a", 3);  // ignored, no crash
}

TEST_F(CaptureTest, TheVariableWinsOverTheFile) {
    const fs::path conf = dir_ / "talvo_api.conf";
    std::ofstream(conf) << "# capture\nspin=0\ncapture= /var/cap \n";
    EXPECT_EQ(TALVOAPI::ReadCaptureDir(conf.c_str(), nullptr), "/var/cap");
    EXPECT_EQ(TALVOAPI::ReadCaptureDir(conf.c_str(), "/tmp/x"), "/tmp/x");
    EXPECT_EQ(TALVOAPI::ReadCaptureDir(conf.c_str(), ""), "");
    EXPECT_EQ(TALVOAPI::ReadCaptureDir((dir_ / "none").c_str(), nullptr), "");
}

TEST_F(CaptureTest, TheSizeLimitIsWholeMegabytes) {
    const fs::path conf = dir_ / "talvo_api.conf";
    std::ofstream(conf) << "capture=/var/cap\ncapture_max_mb= 64 \n";
    const char* rejected = "x";
    EXPECT_EQ(TALVOAPI::ReadCaptureMaxBytes(conf.c_str(), nullptr, &rejected), 64u << 20);
    EXPECT_EQ(rejected, nullptr);
    EXPECT_EQ(TALVOAPI::ReadCaptureMaxBytes((dir_ / "none").c_str(), nullptr, &rejected), 0u);
    EXPECT_EQ(rejected, nullptr);
    const struct {
        const char* value;
        uint64_t bytes;
    } cases[] = {{"1", 1u << 20}, {"1048576", uint64_t{1} << 40},
                 {"0", 0},        {"-5", 0},
                 {"1.5", 0},      {"12MB", 0},
                 {"", 0},         {"1048577", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(TALVOAPI::ReadCaptureMaxBytes(conf.c_str(), c.value, &rejected), c.bytes)
            << c.value;
        EXPECT_EQ(rejected == nullptr, c.bytes != 0) << c.value;
    }
}

}  // namespace
