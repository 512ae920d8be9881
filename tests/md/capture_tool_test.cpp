// talvo-capture on captures written by the capture writer: an md capture (1015 lines, a
// binary snapshot, a unicast datagram, a silence, a reconnection, lost lines) and a trader
// capture (order and trade returns). cat shows the decoded members, stats the gaps,
// reconnections and lost lines, export's CSV reads back to the snapshots decodeSnapshots
// gives; a cut file prints what comes before it and fails with 1; usage errors fail with 2.
// And a capture the md library wrote against the simulated front exports the snapshots its
// callbacks got.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "MdTestSupport.h"
#include "TempWorkingDir.h"
#include "public/capture/Capture.h"
#include "public/protocol/MarketDataLayout.h"
#include "public/protocol/MessageCodes.h"
#include "public/protocol/OrderLayouts.h"
#include "public/protocol/UdpSnapshotLayout.h"
#include "support/CaptureToolRun.h"
#include "support/RecordText.h"
#include "talvo/TALVOCaptureDecode.h"

namespace {

namespace fs = std::filesystem;
using talvo::capture::Library;

using talvo::test::ToolRun;

// Runs the talvo-capture tool with the given argument string; the result carries its exit status
// and output.
ToolRun run(const std::string& args) { return talvo::test::runCaptureTool(args); }

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as bytes; a missing file gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TALVODepthMarketDataField snapshot(const char* instrument, double last) {
    TALVODepthMarketDataField s{};
    std::strcpy(s.tradingDay, "20261214");
    std::strcpy(s.instrumentID, instrument);
    std::strcpy(s.exchangeID, "SHFE");
    std::strcpy(s.UpdateTime, "09:30:01.250");
    s.lastPrice = last;
    s.Volume = 77;
    s.turnover = 0.1 + 0.2;  // needs all 17 digits to read back
    s.BidPrice1 = last - 1;
    s.AskVolume1 = 5;
    return s;
}

std::string line1015(const TALVODepthMarketDataField& s) {
    char buf[1024];
    const int n = TALVOAPI::EncodeMarketDataLine(s, buf, sizeof buf);
    // A failed encode (n <= 0) gives an empty string instead of a negative length.
    return std::string(buf, n > 0 ? static_cast<size_t>(n) : 0);
}

std::string datagram287(const TALVODepthMarketDataField& s) {
    std::string out(TALVOAPI::kSnapshotSize, '\0');
    TALVOAPI::EncodeUdpSnapshot(s, "SQ", 93001250, &out[0]);
    return out;
}

class CaptureToolTest : public ::testing::Test {
  protected:
    // Writes one md capture and one trader capture once for the whole suite; every test reads
    // these files and none changes them.
    static void SetUpTestSuite() {
        char pattern[] = "/tmp/talvo_captool_XXXXXX";
        // mkdtemp replaces the X's in place, so pattern then holds the created directory's name.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        {
            TALVOAPI::Capture md(dir_, Library::kMd, 4096);
            const std::string first = line1015(snapshot("cu2601", 71230.5));
            // Connection 1 receives a full 1015 line; cat shows it and then its decoded members.
            md.received(1, first.data(), first.size());
            // A sent heartbeat inside connection 1; stats must not let it split the later silence.
            md.sent(1, "1000|", 5);
            const std::string binary = datagram287(snapshot("al2602", 20100));
            md.datagram(1, binary.data(), binary.size());
            // 120 ms is above the 100 ms threshold of the stats test and below the 1000 ms
            // default, so one gap shows for the first and none for the second.
            std::this_thread::sleep_for(std::chrono::milliseconds(120));  // the silence
            // A unicast datagram: two snapshots, a heartbeat, an unfinished tail.
            const std::string unicast = line1015(snapshot("u1", 1.5)) + "1000|\r\n" +
                                        line1015(snapshot("u,\"2\"", 2.25)) + "1015|x";
            md.datagram(1, unicast.data(), unicast.size());
            const std::string again = line1015(snapshot("cu2601", 71231));
            // The first record on connection 2 is what stats reports as reconnection #2.
            md.received(2, again.data(), again.size());
            md.holdWriter(true);  // a writer stuck: lines are lost, and counted
            // Sixty lines while the writer is held, so stats has lost lines to report; the tests
            // leave open how many get through.
            for (int i = 0; i < 60; ++i) md.received(2, again.data(), again.size());
            md.holdWriter(false);
            mdPath_ = md.path();

            // A trader capture with one order return and one match return, both on connection 1.
            TALVOAPI::Capture trader(dir_, Library::kTrader, 4096);
            TALVOOrderRtnField o{};
            o.localOrderID = 41;
            std::strcpy(o.instrumentID, "cu2601");
            std::strcpy(o.statusMsg, "all queued");
            o.insertPrice = 71230.5;
            TALVOMatchRtnField m{};
            std::strcpy(m.matchID, "M77");
            m.matchedAmount = 2;
            char buf[2048];
            // Encodes with the library's own order-return layout, so cat's decoding is checked
            // against the encoder.
            int n = TALVOAPI::EncodeLineWithTopic(TALVOAPI::kOrderReturnLayout,
                                                  TALVOAPI::trade_code::kOrderReturn, o, 3, buf,
                                                  sizeof buf);
            trader.received(1, buf, static_cast<size_t>(n));
            n = TALVOAPI::EncodeLineWithTopic(TALVOAPI::kMatchReturnLayout,
                                              TALVOAPI::trade_code::kMatchReturn, m, 3, buf,
                                              sizeof buf);
            trader.received(1, buf, static_cast<size_t>(n));
            traderPath_ = trader.path();
        }  // the writers finish their files
    }
    // Removes both captures and anything the tests wrote beside them.
    static void TearDownTestSuite() { fs::remove_all(dir_); }

    // Static, so the files written once in SetUpTestSuite serve every test of the suite.
    static std::string dir_, mdPath_, traderPath_;
};

std::string CaptureToolTest::dir_, CaptureToolTest::mdPath_, CaptureToolTest::traderPath_;

TEST_F(CaptureToolTest, CatShowsTheDecodedMembers) {
    const ToolRun md = run("cat " + mdPath_);
    ASSERT_EQ(md.status, 0) << md.out;
    // The 1015 line, then its snapshot's set members (not the zero ones).
    EXPECT_NE(md.out.find(" in  #1 1015 1015|"), std::string::npos) << md.out;
    EXPECT_NE(md.out.find("\n    TALVODepthMarketDataField tradingDay=20261214 "
                          "instrumentID=cu2601 exchangeID=SHFE lastPrice=71230.5 Volume=77 "),
              std::string::npos)
        << md.out;
    // openPrice is zero in the snapshot, so cat leaves it out.
    EXPECT_EQ(md.out.find("openPrice="), std::string::npos);
    // UpdateTime "09:30:01.250" is shown split into seconds and 250 ms.
    EXPECT_NE(md.out.find("UpdateTime=09:30:01 UpdateMillisec=250"), std::string::npos);
    // The binary snapshot and both snapshots of the unicast datagram, a quoted odd text.
    EXPECT_NE(md.out.find("datagram 287 bytes\n    TALVODepthMarketDataField "
                          "instrumentID=al2602 exchangeID=SHFE lastPrice=20100"),
              std::string::npos)
        << md.out;
    EXPECT_NE(md.out.find("instrumentID=u1 "), std::string::npos);
    // Text with a quote or comma is shown in quotes with backslash escapes.
    EXPECT_NE(md.out.find("instrumentID=\"u,\\\"2\\\"\" "), std::string::npos) << md.out;

    const ToolRun trader = run("cat " + traderPath_);
    ASSERT_EQ(trader.status, 0) << trader.out;
    EXPECT_NE(trader.out.find("\n    TALVOOrderRtnField localOrderID=41 instrumentID=cu2601 "),
              std::string::npos)
        << trader.out;
    // Text with a space is quoted too.
    EXPECT_NE(trader.out.find("statusMsg=\"all queued\""), std::string::npos);
    EXPECT_NE(trader.out.find("\n    TALVOMatchRtnField matchID=M77 matchedAmount=2"),
              std::string::npos)
        << trader.out;
}

TEST_F(CaptureToolTest, StatsShowsGapsReconnectionsAndLostLines) {
    const ToolRun r = run("stats --gap 100 " + mdPath_);
    ASSERT_EQ(r.status, 0) << r.out;
    // The binary snapshot and the unicast datagram make two.
    EXPECT_NE(r.out.find("datagrams 2\n"), std::string::npos) << r.out;
    // Connection 2's first record is the one reconnection, listed with its number and time.
    EXPECT_NE(r.out.find("reconnections 1\nreconnection #2 at 20"), std::string::npos) << r.out;
    // The held writer lost lines (at one place or a few), each place listed with its time.
    EXPECT_EQ(r.out.find("\nlost 0 lines"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" places\nlost "), std::string::npos) << r.out;
    // The silence on connection 1 is the largest gap; the sent heartbeat does not split it.
    EXPECT_NE(r.out.find("gaps over 100 ms 1\ngap 0.1"), std::string::npos) << r.out;
    // The one gap is placed on connection 1.
    EXPECT_NE(r.out.find(" s #1 from 20"), std::string::npos) << r.out;

    // A threshold above the silence counts none; the default is a second.
    EXPECT_NE(run("stats " + mdPath_ + " --gap 5000").out.find("gaps over 5000 ms 0\n"),
              std::string::npos);
    EXPECT_NE(run("stats " + mdPath_).out.find("gaps over 1000 ms 0\n"), std::string::npos);
}

// One CSV row's cells, quotes undone.
std::vector<std::string> cells(const std::string& row) {
    // Starts with one empty cell, so an empty row gives one cell.
    std::vector<std::string> out(1);
    bool quoted = false;
    for (size_t i = 0; i < row.size(); ++i) {
        const char c = row[i];
        // The i + 1 bound keeps the look-ahead inside the row.
        if (quoted && c == '"' && i + 1 < row.size() && row[i + 1] == '"') {
            out.back() += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

// The record a row describes, through the member table its header names.
TALVODepthMarketDataField fromRow(const std::vector<std::string>& header,
                                  const std::vector<std::string>& row) {
    using talvo::test::record_text::FieldKind;
    TALVODepthMarketDataField s{};
    char* bytes = reinterpret_cast<char*>(&s);
    for (const auto& f : talvo::test::record_text::Fields<TALVODepthMarketDataField>::list) {
        // Columns 0 to 2 are wall_ns, monotonic_ns and connection, so member columns are searched
        // from 3.
        size_t column = 3;
        while (column < header.size() && header[column] != f.name) ++column;
        EXPECT_LT(column, row.size()) << "no column " << f.name;
        // A missing column has already failed the test; the member stays zero.
        if (column >= row.size()) continue;
        const std::string& text = row[column];
        char* at = bytes + f.offset;
        if (f.kind == FieldKind::Double) {
            // strtod reads back the 17-digit text, so 0.30000000000000004 returns the same double.
            const double v = std::strtod(text.c_str(), nullptr);
            std::memcpy(at, &v, sizeof v);
        } else if (f.kind == FieldKind::Long) {
            const long v = std::strtol(text.c_str(), nullptr, 10);
            std::memcpy(at, &v, sizeof v);
        } else if (f.kind == FieldKind::Int) {
            const int v = static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
            std::memcpy(at, &v, sizeof v);
        } else if (f.kind == FieldKind::Text || f.kind == FieldKind::Char) {
            // At most width - 1 bytes are copied, so the zeroed last byte keeps the text
            // terminated.
            std::memcpy(at, text.data(), std::min(text.size(), f.width - 1));
        } else {
            // Any other member kind would be left zero, so the test fails rather than compare in
            // silence.
            ADD_FAILURE() << "member kind not read back: " << f.name;
        }
    }
    return s;
}

TEST_F(CaptureToolTest, ExportReadsBackToTheDecodedSnapshots) {
    const fs::path csv = fs::path(dir_) / "md.csv";
    // Stale content that the export must replace, not append to.
    std::ofstream(csv) << "old contents\n";  // overwritten
    const ToolRun r = run("export --md " + mdPath_ + " --csv " + csv.string());
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string text = readFile(csv);
    // --csv - prints to standard output; with the options in the other order the output must equal
    // the file byte for byte.
    EXPECT_EQ(run("export --csv - --md " + mdPath_).out, text);

    // What decodeSnapshots gives for every record, in order, with its times.
    std::vector<std::string> expected;
    talvo::capture::Reader reader;
    ASSERT_TRUE(reader.open(mdPath_.c_str()));
    talvo::capture::Record rec;
    // Walks the capture with the public reader and the public decoder to build the expected rows.
    while (reader.next(&rec)) {
        TALVODepthMarketDataField out[4];
        // Up to 4 snapshots per record is enough for these captures; the unicast datagram holds
        // two.
        const size_t count = talvo::capture::decodeSnapshots(rec, out, 4);
        for (size_t i = 0; i < count; ++i) {
            expected.push_back(std::to_string(rec.wallNs) + " " + std::to_string(rec.monotonicNs) +
                               " " + std::to_string(rec.connection) + " " +
                               talvo::test::RecordText(out[i]));
        }
    }
    ASSERT_GE(expected.size(), 5u);  // two lines, one binary, two unicast (lost ones aside)

    std::istringstream rows(text);
    std::string line;
    ASSERT_TRUE(std::getline(rows, line));
    const std::vector<std::string> header = cells(line);
    ASSERT_GE(header.size(), 4u);
    // rfind at position 0 tests only the prefix of the header line.
    EXPECT_EQ(line.rfind("wall_ns,monotonic_ns,connection,tradingDay,instrumentID,", 0), 0u)
        << line;
    std::vector<std::string> got;
    while (std::getline(rows, line)) {
        const std::vector<std::string> row = cells(line);
        // Every row must split into as many cells as the header, which checks the quoting.
        ASSERT_EQ(row.size(), header.size()) << line;
        got.push_back(row[0] + " " + row[1] + " " + row[2] + " " +
                      talvo::test::RecordText(fromRow(header, row)));
    }
    // Rows are compared in order, times and connection included, through the same text form
    // RecordText gives.
    EXPECT_EQ(got, expected);
    // The CSV form of u,"2": quoted, with the inner quotes doubled.
    EXPECT_NE(text.find(",\"u,\"\"2\"\"\","), std::string::npos) << text;
    // All 17 significant digits of 0.1 + 0.2 appear in the CSV.
    EXPECT_NE(text.find(",0.30000000000000004,"), std::string::npos);
}

// The md library with capture on against the simulated front: export gives one row per
// snapshot the callbacks got, each with the same members.
class CaptureToolSessionTest : public mdtest::MdFixture {
  protected:
    // dir_ is built before SetUp runs and has already made itself the working directory; the
    // capture variable points the md library at it.
    void SetUp() override { ::setenv("TALVO_CAPTURE", dir_.path().c_str(), 1); }
    // The base TearDown releases the instance and stops the front before the variable is removed.
    void TearDown() override {
        mdtest::MdFixture::TearDown();
        ::unsetenv("TALVO_CAPTURE");
    }
    mdtest::TempWorkingDir dir_{"talvo_captool_session"};
};

TEST_F(CaptureToolSessionTest, ExportHoldsWhatTheCallbacksGot) {
    startFront();
    connectAndLogin();
    subscribeEverything();
    // Each publish must report 3, so two rounds give the 6 md callbacks waited for below.
    ASSERT_EQ(front_->publishOnce(), 3u);
    ASSERT_EQ(front_->publishOnce(), 3u);
    ASSERT_TRUE(spi_.waitFor("md", 6, std::chrono::seconds(2)));
    release();  // the capture's file is whole

    std::vector<fs::path> files;
    // The capture file is found by its .tcap extension; exactly one is expected.
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
        if (entry.path().extension() == ".tcap") files.push_back(entry.path());
    }
    ASSERT_EQ(files.size(), 1u);
    const ToolRun r = run("export --md " + files[0].string() + " --csv -");
    ASSERT_EQ(r.status, 0) << r.out;
    std::istringstream rows(r.out);
    std::string line;
    ASSERT_TRUE(std::getline(rows, line));
    const std::vector<std::string> header = cells(line);
    std::vector<std::string> exported, raised;
    while (std::getline(rows, line)) {
        // Only the members are compared here, since the callbacks carry no capture times.
        exported.push_back(talvo::test::RecordText(fromRow(header, cells(line))));
    }
    // The snapshots in the order the callbacks got them.
    for (const mdtest::Event& e : spi_.of("md")) raised.push_back(talvo::test::RecordText(e.md));
    EXPECT_EQ(exported, raised);

    const ToolRun cat = run("cat " + files[0].string());
    EXPECT_NE(cat.out.find("    TALVODepthMarketDataField tradingDay=20261214 "
                           "instrumentID=ag2412 "),
              std::string::npos)
        << cat.out;
    // Six received 1015 lines, one per md callback.
    EXPECT_NE(run("stats " + files[0].string()).out.find("in    1015 6\n"), std::string::npos);
}

TEST_F(CaptureToolTest, CutFilePrintsWhatComesBeforeAndFails) {
    const fs::path cut = fs::path(dir_) / "cut.tcap";
    const std::string whole = readFile(mdPath_);
    // Drops the last 7 bytes, so the final record is cut.
    std::ofstream(cut, std::ios::binary) << whole.substr(0, whole.size() - 7);
    const ToolRun cat = run("cat " + cut.string());
    // cat fails with 1 yet has printed the records before the cut.
    EXPECT_EQ(cat.status, 1);
    EXPECT_NE(cat.out.find("instrumentID=al2602"), std::string::npos) << cat.out;
    EXPECT_NE(cat.out.find("damaged or cut record at byte "), std::string::npos) << cat.out;
    EXPECT_EQ(run("stats " + cut.string()).status, 1);
    const fs::path csv = fs::path(dir_) / "cut.csv";
    EXPECT_EQ(run("export --md " + cut.string() + " --csv " + csv.string()).status, 1);
    // Export also fails but leaves the rows it wrote before the cut.
    EXPECT_NE(readFile(csv).find("al2602"), std::string::npos);
}

TEST_F(CaptureToolTest, UsageErrors) {
    // Each argument string with the exit status it must give: 2 for usage errors, 1 for a file
    // that cannot be read, 0 for --help.
    const struct {
        std::string args;
        int status;
    } cases[] = {
        {"", 2},
        {"list " + mdPath_, 2},
        {"cat", 2},
        {"cat " + mdPath_ + " " + mdPath_, 2},
        {"stats --gap", 2},
        {"stats --gap soon " + mdPath_, 2},
        {"stats --gap -5 " + mdPath_, 2},
        {"export --md " + mdPath_, 2},
        {"export " + mdPath_ + " --csv x.csv", 2},
        {"export --md " + mdPath_ + " --csv " + mdPath_, 2},
        {"export --md " + mdPath_ + " --csv " + dir_ + "/./" +
             fs::path(mdPath_).filename().string(),
         2},
        {"cat " + dir_ + "/missing.tcap", 1},
        {"cat " + dir_, 1},
        {"--help", 0},
    };
    // Several cases name the capture itself as CSV output, directly or through "/./"; the bytes
    // read here prove it was left as it was.
    const std::string before = readFile(mdPath_);
    for (const auto& c : cases) {
        const ToolRun r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
        if (c.status == 2) {
            // Each usage error also prints the usage text.
            EXPECT_NE(r.out.find("usage: talvo-capture"), std::string::npos) << c.args;
        }
    }
    EXPECT_EQ(readFile(mdPath_), before) << "an export overwrote the capture";
    // --help lists the export form.
    EXPECT_NE(run("--help").out.find("export --md FILE --csv OUT"), std::string::npos);
}

}  // namespace
