// talvo-front-sim's command line and the program itself: parsing, front addresses, the
// loopback rule, and a real run that listens on a free port and stops on SIGTERM.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "common/EncryptOpt.h"
#include "sim/app/SimCommandLine.h"
#include "sim/md/MdReplay.h"
#include "sim/net/FrontAddress.h"
#include "sim/testing/LineClient.h"
#include "support/ReplayCapture.h"

namespace talvo::sim {
namespace {

using namespace std::chrono_literals;

TEST(FrontAddress, ParsesOnlyTcpHostPort) {
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        unsigned port;
    };
    const Case cases[] = {
        {"tcp://127.0.0.1:17001", true, "127.0.0.1", 17001},
        {"tcp://127.0.0.1:0", true, "127.0.0.1", 0},
        {"tcp://localhost:65535", true, "localhost", 65535},
        {"tcp://[::1]:7000", true, "::1", 7000},
        {"tcp://127.0.0.1:65536", false, "", 0},
        {"tcp://127.0.0.1:", false, "", 0},
        {"tcp://127.0.0.1", false, "", 0},
        {"tcp://:7000", false, "", 0},
        {"udp://127.0.0.1:7000", false, "", 0},
        {"tcp:/127.0.0.1:7000", false, "", 0},
        {"tcp://127.0.0.1:70x0", false, "", 0},
    };
    for (const auto& c : cases) {
        auto address = parseFrontAddress(c.text);
        ASSERT_EQ(address.has_value(), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(address->host, c.host) << c.text;
        EXPECT_EQ(address->port, c.port) << c.text;
    }
    // Formatting puts the brackets back around an IPv6 host.
    EXPECT_EQ(formatFrontAddress("::1", 7), "tcp://[::1]:7");
}

TEST(FrontAddress, LoopbackHosts) {
    // Any 127.x.x.x address counts as loopback, as do ::1 and localhost.
    for (const char* host : {"127.0.0.1", "127.1.2.3", "::1", "localhost"}) {
        EXPECT_TRUE(isLoopbackHost(host)) << host;
    }
    for (const char* host : {"0.0.0.0", "10.0.0.1", "::", "128.0.0.1", "example", ""}) {
        EXPECT_FALSE(isLoopbackHost(host)) << host;
    }
}

TEST(SimCommandLine, DefaultsAndOptions) {
    SimOptions defaults;
    std::string error;
    ASSERT_TRUE(parseSimCommandLine({}, defaults, error)) << error;
    EXPECT_EQ(defaults.trade.listen.host, "127.0.0.1");
    EXPECT_EQ(defaults.trade.listen.port, 17001);

    SimOptions o;
    // An empty --query-interval is accepted. --rate-limits takes four numbers, which fill, in
    // order, the query count limit, order count limit, query window and order window.
    // --front-heartbeat is in milliseconds.
    ASSERT_TRUE(parseSimCommandLine(
        {"--trade", "tcp://127.0.0.1:0", "--key", "abc", "--query-interval", "", "--rate-limits",
         "1,2,3000,4000", "--check", "front-too-old", "--front-heartbeat", "5000", "--verbose"},
        o, error))
        << error;
    EXPECT_EQ(o.trade.listen.port, 0);
    EXPECT_EQ(o.trade.versionAnswer.keyText, "abc");
    EXPECT_EQ(o.trade.versionAnswer.queryInterval, "");
    EXPECT_EQ(o.trade.versionAnswer.queryCountLimit, 1);
    EXPECT_EQ(o.trade.versionAnswer.orderCountLimit, 2);
    EXPECT_EQ(o.trade.versionAnswer.queryWindowUs, 3000);
    EXPECT_EQ(o.trade.versionAnswer.orderWindowUs, 4000);
    EXPECT_EQ(o.trade.versionReply, VersionCheckReply::FrontTooOld);
    EXPECT_EQ(o.trade.frontHeartbeat, 5000ms);
    EXPECT_TRUE(o.verbose);
    EXPECT_FALSE(o.help);
}

TEST(SimCommandLine, UdpFeeds) {
    SimOptions o;
    std::string error;
    ASSERT_TRUE(parseSimCommandLine(
        {"--md", "tcp://127.0.0.1:0", "--md-udpb", "15000", "--md-udpm", "239.1.1.1:15001"}, o,
        error))
        << error;
    EXPECT_EQ(o.md.udp.broadcastHost, "127.255.255.255");
    EXPECT_EQ(o.md.udp.broadcastPort, 15000);
    EXPECT_EQ(o.md.udp.group, "239.1.1.1");
    EXPECT_EQ(o.md.udp.groupPort, 15001);
    EXPECT_EQ(o.md.udp.groupInterface, "127.0.0.1");
    SimOptions named;
    ASSERT_TRUE(parseSimCommandLine(
        {"--md", "tcp://127.0.0.1:0", "--md-udpm", "224.0.0.251:15002,127.0.0.2"}, named, error))
        << error;
    EXPECT_EQ(named.md.udp.groupInterface, "127.0.0.2");
}

TEST(SimCommandLine, RejectsBadInput) {
    // Each entry is refused and leaves an error. Refusals include a missing or malformed value, a
    // non-loopback address, a '|' in a text, the wrong count of rate limits, a UDP option without
    // --md, a non-group address, a missing file and an unknown option.
    const std::vector<std::vector<std::string>> bad = {
        {"--trade"},
        {"--trade", "127.0.0.1:17001"},
        {"--trade", "tcp://10.1.2.3:17001"},  // not loopback
        {"--key", "a|b"},
        {"--rate-limits", "1,2,3"},
        {"--rate-limits", "1,2,3,4,5"},
        {"--rate-limits", "1,-2,3,4"},
        {"--check", "maybe"},
        {"--query-interval", "soon"},
        {"--md", "tcp://10.1.2.3:17002"},  // md stays on loopback
        {"--md"},
        {"--md-udpb", "15000"},  // needs --md
        {"--md", "tcp://127.0.0.1:0", "--md-udpb", "0"},
        {"--md", "tcp://127.0.0.1:0", "--md-udpm", "10.0.0.1:15000"},  // not a group
        {"--md", "tcp://127.0.0.1:0", "--md-udpm", "239.1.1.1"},
        {"--md", "tcp://127.0.0.1:0", "--md-udpm", "239.1.1.1:15000,10.0.0.1"},  // not lo
        {"--account", "123"},
        {"--account", ":pw"},
        {"--account", "1234567890123:pw"},
        {"--account", "1:has blank"},
        {"--config", "/nonexistent/accounts"},
        {"--instruments", "/nonexistent/instruments"},
        {"--trading-day", "2026-12-14"},
        {"--frobnicate"},
    };
    for (const auto& args : bad) {
        SimOptions o;
        std::string error;
        EXPECT_FALSE(parseSimCommandLine(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
    SimOptions wide;
    std::string error;
    // --allow-non-loopback lifts the loopback rule, so even the wildcard address is accepted for
    // --trade.
    EXPECT_TRUE(
        parseSimCommandLine({"--allow-non-loopback", "--trade", "tcp://0.0.0.0:1"}, wide, error));
}

// Files in a temp directory that goes away with the object.
class TempFiles {
  public:
    TempFiles() {
        // mkdtemp replaces the XXXXXX in place; on failure dir_ stays empty.
        char dir[] = "/tmp/talvo-venue-XXXXXX";
        if (mkdtemp(dir) != nullptr) dir_ = dir;
    }
    ~TempFiles() {
        // Removes only the files write() made, then the directory. rmdir leaves the directory if
        // anything else is in it.
        for (const auto& path : paths_) std::remove(path.c_str());
        if (!dir_.empty()) rmdir(dir_.c_str());
    }
    std::string write(const std::string& name, const std::string& text) {
        std::string path = dir_ + "/" + name;
        FILE* f = std::fopen(path.c_str(), "w");
        // Returns an empty path when the file cannot be opened; only files actually written are
        // recorded for removal.
        if (f == nullptr) return {};
        std::fputs(text.c_str(), f);
        std::fclose(f);
        paths_.push_back(path);
        return path;
    }

  private:
    std::string dir_;
    std::vector<std::string> paths_;
};

TEST(SimCommandLine, VenueAndMdOptions) {
    std::string error;
    SimOptions defaults;
    ASSERT_TRUE(parseSimCommandLine({}, defaults, error)) << error;
    // Built-in setup: one account, four instruments, no trading day and no market-data front.
    ASSERT_EQ(defaults.trade.accounts.size(), 1u);
    EXPECT_EQ(defaults.trade.accounts[0].id, "000000000123");
    EXPECT_EQ(defaults.trade.instruments.size(), 4u);
    EXPECT_EQ(defaults.trade.tradingDay, "");
    EXPECT_FALSE(defaults.runMd);

    TempFiles files;
    // Comment and blank lines are skipped and a trailing \r is tolerated. Only the first space
    // separates id from password, so ':' may appear in a password.
    std::string accounts = files.write("accounts",
                                       "# desk accounts\n\naccount 42 pa:ss\r\n"
                                       "account 000000000777 other\n");
    // Each instruments line is EXCHANGE INSTRUMENT TICK.
    std::string instruments = files.write("instruments", "INE sc2601 0.1\n# more later\n");
    SimOptions o;
    ASSERT_TRUE(
        parseSimCommandLine({"--account", "9:x:y", "--config", accounts, "--instruments",
                             instruments, "--trading-day", "20261214", "--md", "tcp://127.0.0.1:0"},
                            o, error))
        << error;
    // Ids are zero-padded to 12 digits. --account ID:PASSWORD splits at the first colon, so
    // "9:x:y" has password "x:y".
    ASSERT_EQ(o.trade.accounts.size(), 3u);  // the built-in account is replaced
    EXPECT_EQ(o.trade.accounts[0].id, "000000000009");
    EXPECT_EQ(o.trade.accounts[0].password, "x:y");
    EXPECT_EQ(o.trade.accounts[1].id, "000000000042");
    EXPECT_EQ(o.trade.accounts[1].password, "pa:ss");
    EXPECT_EQ(o.trade.accounts[2].id, "000000000777");
    ASSERT_EQ(o.trade.instruments.size(), 1u);
    EXPECT_EQ(o.trade.instruments[0].exchange, "INE");
    EXPECT_EQ(o.trade.instruments[0].instrument, "sc2601");
    EXPECT_DOUBLE_EQ(o.trade.instruments[0].tick, 0.1);
    EXPECT_EQ(o.trade.tradingDay, "20261214");
    EXPECT_TRUE(o.runMd);
    EXPECT_EQ(o.md.listen.port, 0);
    // --md alone keeps the listen port given and a feed period of 500 ms.
    EXPECT_EQ(o.md.feed.period, 500ms);

    // A bad line is named by file and line, and the password is not repeated.
    std::string bad = files.write("bad-accounts", "account 1 secretword\naccount 2\n");
    SimOptions b;
    EXPECT_FALSE(parseSimCommandLine({"--config", bad}, b, error));
    EXPECT_NE(error.find(bad + ":2:"), std::string::npos) << error;
    std::string badTick = files.write("bad-tick", "SHFE cu2601 0\n");
    EXPECT_FALSE(parseSimCommandLine({"--instruments", badTick}, b, error));
    EXPECT_NE(error.find(":1:"), std::string::npos) << error;
    std::string empty = files.write("empty", "# nothing\n");
    // A file whose only line is a comment defines no instrument and is refused.
    EXPECT_FALSE(parseSimCommandLine({"--instruments", empty}, b, error));
}

// Runs the program with args; returns its pid and a pipe from its stdout.
pid_t spawnSim(const std::vector<std::string>& args, FILE** out) {
    // The pipe carries the child's stdout back to the caller.
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        // In the child: stdout goes to the write end and both original descriptors are closed.
        // execv needs writable char*, so argv points into local copies of the strings.
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> argv;
        std::string exe = TALVO_FRONT_SIM_EXE;
        argv.push_back(exe.data());
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        // _exit(127) if execv fails, which skips the parent's atexit handlers and test state in
        // the child.
        _exit(127);
    }
    // The parent closes its write end, so reads see end of file once the child exits. A failed
    // fork returns -1 through this path too.
    close(fds[1]);
    *out = fdopen(fds[0], "r");
    return pid;
}

int waitExit(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    // The exit code, or 128 plus the signal number when a signal ended the process; -1 if waitpid
    // fails.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(FrontSimProgram, ListensOnAFreePortAnswersAndStopsOnSigterm) {
    FILE* out = nullptr;
    pid_t pid = spawnSim({"--trade", "tcp://127.0.0.1:0", "--key", "ProgramKey"}, &out);
    ASSERT_GT(pid, 0);
    char buffer[256] = {};
    ASSERT_NE(fgets(buffer, sizeof buffer, out), nullptr);
    std::string line(buffer);
    const std::string prefix = "listening trade tcp://127.0.0.1:";
    ASSERT_EQ(line.compare(0, prefix.size(), prefix), 0) << line;
    int port = std::stoi(line.substr(prefix.size()));
    ASSERT_GT(port, 0);

    testing::LineClient client;
    ASSERT_TRUE(client.connect(static_cast<std::uint16_t>(port)));
    ASSERT_TRUE(client.sendLine("1002|15.15.4|1|cpp|-1|0"));
    // The version-check answer carries the --key text.
    EXPECT_EQ(client.readLine(3s), "1002|FRONT_TRADE|ProgramKey|0|0|0|0|15|15.4|985");

    // SIGTERM ends the program with status 0, and the client then sees its connection closed
    // before the 3 s wait runs out.
    kill(pid, SIGTERM);
    EXPECT_EQ(waitExit(pid), 0);
    EXPECT_NE(client.waitClosed(3s), testing::ReadResult::Timeout);
    fclose(out);
}

// Reads "listening KIND tcp://127.0.0.1:PORT" from the program and returns the port.
int listeningPort(FILE* out, const std::string& kind) {
    char buffer[256] = {};
    // Returns -1 on end of file or on a line of another form. Calls must follow the order the
    // program prints, trade before md.
    if (fgets(buffer, sizeof buffer, out) == nullptr) return -1;
    const std::string prefix = "listening " + kind + " tcp://127.0.0.1:";
    std::string line(buffer);
    if (line.compare(0, prefix.size(), prefix) != 0) return -1;
    return std::stoi(line.substr(prefix.size()));
}

std::string loginLine(const std::string& account, const std::string& password) {
    char buffer[64] = {};
    // Copies at most 40 characters into a zeroed 64-byte buffer, which is what the password is
    // encrypted from.
    password.copy(buffer, 40);
    // The version-check answer hands out the default key.
    return "1051|1|579|579|" + account + "|" +
           TALVOAPI::CEncryptOpt::encrypt("TalvoSimFrontKey", buffer, sizeof buffer) + "|0|||0";
}

TEST(FrontSimProgram, ServesAccountsOrdersAndTheMdFront) {
    FILE* out = nullptr;
    // --account 42:pw replaces the built-in account, so a login as 123 is refused with error -102
    // while 42 is accepted.
    pid_t pid = spawnSim({"--trade", "tcp://127.0.0.1:0", "--md", "tcp://127.0.0.1:0", "--account",
                          "42:pw", "--trading-day", "20261214"},
                         &out);
    ASSERT_GT(pid, 0);
    int port = listeningPort(out, "trade");
    EXPECT_GT(listeningPort(out, "md"), 0);
    ASSERT_GT(port, 0);

    testing::LineClient client;
    ASSERT_TRUE(client.connect(static_cast<std::uint16_t>(port)));
    client.sendLine("1002|15.15.4|1|cpp|-1|0");
    ASSERT_TRUE(client.readLine(3s));
    client.sendLine(loginLine("123", "secret"));  // replaced by --account
    EXPECT_EQ(client.readLine(3s).value_or("").rfind("1051|1|000000000123|-102|", 0), 0u);
    client.sendLine(loginLine("42", "pw"));
    EXPECT_EQ(client.readLine(3s).value_or("").rfind("1051|1|000000000042|0|1|1001|", 0), 0u);
    // A 1003 query answers with the --trading-day value.
    client.sendLine("1003|2");
    EXPECT_EQ(client.readLine(3s), "1003|2|20261214");
    // An order sent in its raw wire form is answered with a 1023 line.
    client.sendLine("1021|000000000042|1|IF2612|3500.2000|1|1|0|0|1|0|0|0|3||0|0|0.0000");
    EXPECT_EQ(client.readLine(3s).value_or("").rfind("1023|1|1|1|3|", 0), 0u);

    kill(pid, SIGTERM);
    EXPECT_EQ(waitExit(pid), 0);
    fclose(out);
}

TEST(FrontSimProgram, HelpAndBadArguments) {
    FILE* out = nullptr;
    pid_t pid = spawnSim({"--help"}, &out);
    ASSERT_GT(pid, 0);
    char buffer[256] = {};
    ASSERT_NE(fgets(buffer, sizeof buffer, out), nullptr);
    // --help prints the usage to stdout, ending with status 0; an unknown option ends with status
    // 2.
    EXPECT_EQ(std::string(buffer).rfind("usage: talvo-front-sim", 0), 0u);
    // The values the venue gives the condition-order members are documented there too.
    std::string rest;
    while (fgets(buffer, sizeof buffer, out) != nullptr) rest += buffer;
    // The help text also names these condition-order members.
    for (const char* member : {"compareFlag", "priceReference", "breakDownTimes"}) {
        EXPECT_NE(rest.find(member), std::string::npos) << member;
    }
    EXPECT_EQ(waitExit(pid), 0);
    fclose(out);

    pid = spawnSim({"--bogus"}, &out);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(waitExit(pid), 2);
    fclose(out);
}

// A capture of three snapshots: IF2612, zz9 (not a venue instrument), IF2612.
class ThreeSnapshots {
  public:
    // Records three snapshots and one line that is not a snapshot. finish() writes the capture and
    // returns its file path; dir() is the directory that holds it.
    ThreeSnapshots() {
        using talvo::test::replaySnapshot;
        capture_.received(replaySnapshot("IF2612", "CFFEX", 4000.2, 4000.0, 4000.4, 1, "09:00:00"));
        capture_.received(replaySnapshot("zz9", "DCE", 12.5, 12.0, 13.0, 1, "09:00:01"));
        capture_.received(replaySnapshot("IF2612", "CFFEX", 4000.6, 4000.4, 4000.8, 1, "09:00:02"));
        capture_.received("1011|7|*||0|0");
        path_ = capture_.finish();
    }
    const std::string& path() const { return path_; }
    const std::string& dir() const { return capture_.dir(); }

  private:
    talvo::test::ReplayCapture capture_;
    std::string path_;
};

TEST(SimCommandLine, ReplayOptions) {
    ThreeSnapshots capture;
    std::string error;
    SimOptions o;
    // --speed scales replay pacing and --loop repeats the capture; the parsed replay holds exactly
    // the three snapshots.
    ASSERT_TRUE(parseSimCommandLine(
        {"--md", "tcp://127.0.0.1:0", "--replay", capture.path(), "--speed", "2.5", "--loop"}, o,
        error))
        << error;
    ASSERT_TRUE(o.md.replay.replay);
    EXPECT_EQ(o.md.replay.replay->snapshots().size(), 3u);
    EXPECT_DOUBLE_EQ(o.md.replay.speed, 2.5);
    EXPECT_TRUE(o.md.replay.loop);
    SimOptions fastest;
    ASSERT_TRUE(parseSimCommandLine(
        {"--md", "tcp://127.0.0.1:0", "--replay", capture.path(), "--speed", "max"}, fastest,
        error))
        << error;
    // "max" is stored as speed 0.0; a typed 0 is refused below, so 0.0 stands for max.
    EXPECT_EQ(fastest.md.replay.speed, 0.0);
    EXPECT_FALSE(fastest.md.replay.loop);
    SimOptions plain;
    ASSERT_TRUE(parseSimCommandLine({"--md", "tcp://127.0.0.1:0"}, plain, error)) << error;
    EXPECT_FALSE(plain.md.replay.replay);
    // When it begins: at the first subscription, unless told or broadcasting.
    EXPECT_TRUE(o.md.replay.startAtFirstSubscription);
    const struct {
        std::vector<std::string> extra;
        bool atFirstSubscription;
    } starts[] = {{{"--replay-start", "now"}, false},
                  {{"--replay-start", "subscribe"}, true},
                  {{"--md-udpb", "17999"}, false},
                  {{"--md-udpm", "239.1.2.3:17998", "--replay-start", "subscribe"}, true}};
    // The replay starts at the first subscription by default. A UDP broadcast switches that off
    // unless --replay-start subscribe is given, and --replay-start now switches it off too.
    for (const auto& start : starts) {
        std::vector<std::string> args = {"--md", "tcp://127.0.0.1:0", "--replay", capture.path()};
        args.insert(args.end(), start.extra.begin(), start.extra.end());
        SimOptions parsed;
        ASSERT_TRUE(parseSimCommandLine(args, parsed, error)) << error;
        EXPECT_EQ(parsed.md.replay.startAtFirstSubscription, start.atFirstSubscription)
            << start.extra[0];
    }

    const std::string md = "tcp://127.0.0.1:0";
    const std::string noSnapshot = capture.dir() + "/none.tcap";
    talvo::test::ReplayCapture empty;
    empty.received("1011|7|*||0|0");
    // --speed, --loop and --replay-start need --replay, and --replay needs --md. The speed must be
    // a positive finite number with nothing after it. The start must be "now" or "subscribe". The
    // replay file must exist and hold at least one snapshot.
    const std::vector<std::vector<std::string>> bad = {
        {"--speed", "2"},  // no --replay
        {"--loop"},
        {"--replay-start", "now"},  // no --replay
        {"--md", md, "--replay", capture.path(), "--replay-start", "later"},
        {"--md", md, "--replay", capture.path(), "--replay-start", ""},
        {"--replay", capture.path()},  // no --md
        {"--md", md, "--replay", capture.path(), "--speed", "0"},
        {"--md", md, "--replay", capture.path(), "--speed", "-1"},
        {"--md", md, "--replay", capture.path(), "--speed", "x"},
        {"--md", md, "--replay", capture.path(), "--speed", "2x"},
        {"--md", md, "--replay", capture.path(), "--speed", "nan"},
        {"--md", md, "--replay", capture.path(), "--speed", "inf"},
        {"--md", md, "--replay", capture.path(), "--speed"},
        {"--md", md, "--replay", ""},
        {"--md", md, "--replay", noSnapshot},
        {"--md", md, "--replay", empty.finish()},
    };
    for (const auto& args : bad) {
        SimOptions refused;
        EXPECT_FALSE(parseSimCommandLine(args, refused, error)) << args.back();
        EXPECT_FALSE(error.empty()) << args.back();
    }
}

TEST(FrontSimProgram, ReplaysACaptureAndRefusesABadOne) {
    ThreeSnapshots capture;
    FILE* out = nullptr;
    pid_t pid = spawnSim({"--trade", "tcp://127.0.0.1:0", "--md", "tcp://127.0.0.1:0", "--replay",
                          capture.path(), "--speed", "max", "--loop"},
                         &out);
    ASSERT_GT(pid, 0);
    EXPECT_GT(listeningPort(out, "trade"), 0);
    const int mdPort = listeningPort(out, "md");
    ASSERT_GT(mdPort, 0);
    char buffer[256] = {};
    ASSERT_NE(fgets(buffer, sizeof buffer, out), nullptr);
    // zz9 is counted among the instruments replayed even though the venue does not list it.
    EXPECT_EQ(std::string(buffer), "replaying 3 snapshots of 2 instruments (0 records left out)\n");

    testing::LineClient md;
    ASSERT_TRUE(md.connect(static_cast<std::uint16_t>(mdPort)));
    md.sendLine("1002|15|1|cpp|-1");
    md.sendLine("1055|1|579|864|000000000123|cipher|15");
    md.sendLine("1011|2|*");
    // Looping, the recorded order comes round again and again.
    std::vector<std::string> instruments;
    // Each 1015 line is a snapshot; its instrument is the field after the second '|'. Other lines
    // are skipped.
    while (instruments.size() < 7) {
        auto line = md.readLine(3s);
        ASSERT_TRUE(line) << "no market data";
        if (line->rfind("1015|", 0) != 0) continue;
        const size_t from = line->find('|', 5) + 1;
        instruments.push_back(line->substr(from, line->find('|', from) - from));
    }
    // The subscriber joins mid-cycle, so this finds where a full IF2612, zz9, IF2612 cycle begins.
    // For example, names read as IF2612, IF2612, zz9… have neither of the first two equal to zz9,
    // so the cycle starts at index 1.
    const size_t first = instruments[0] == "zz9" ? 2 : instruments[1] == "zz9" ? 0 : 1;
    const std::vector<std::string> cycle = {"IF2612", "zz9", "IF2612"};
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(instruments[first + i], cycle[i]) << i;
    // From that start, every name repeats three places later, which shows the loop replays in
    // recorded order.
    for (size_t i = first; i + 3 < instruments.size(); ++i) {
        EXPECT_EQ(instruments[i], instruments[i + 3]) << i;
    }
    kill(pid, SIGTERM);
    EXPECT_EQ(waitExit(pid), 0);
    fclose(out);

    // At max speed without --loop the replay waits for the first subscription: the subscriber
    // gets every snapshot, in recorded order.
    pid = spawnSim({"--trade", "tcp://127.0.0.1:0", "--md", "tcp://127.0.0.1:0", "--replay",
                    capture.path(), "--speed", "max"},
                   &out);
    ASSERT_GT(pid, 0);
    EXPECT_GT(listeningPort(out, "trade"), 0);
    const int oncePort = listeningPort(out, "md");
    ASSERT_GT(oncePort, 0);
    ASSERT_NE(fgets(buffer, sizeof buffer, out), nullptr);  // replaying ...
    ASSERT_NE(fgets(buffer, sizeof buffer, out), nullptr);
    EXPECT_EQ(std::string(buffer), "replay begins at the first market-data subscription\n");
    // At max speed a replay begun at once would be over by now, so receiving all three snapshots
    // shows the replay waited for the subscription.
    std::this_thread::sleep_for(100ms);  // a replay begun at once would be over by now
    testing::LineClient once;
    ASSERT_TRUE(once.connect(static_cast<std::uint16_t>(oncePort)));
    once.sendLine("1002|15|1|cpp|-1");
    once.sendLine("1055|1|579|864|000000000123|cipher|15");
    once.sendLine("1011|2|*");
    std::vector<std::string> all;
    while (all.size() < 3) {
        auto line = once.readLine(3s);
        ASSERT_TRUE(line) << "no market data after " << all.size();
        if (line->rfind("1015|", 0) != 0) continue;
        const size_t from = line->find('|', 5) + 1;
        all.push_back(line->substr(from, line->find('|', from) - from));
    }
    EXPECT_EQ(all, (std::vector<std::string>{"IF2612", "zz9", "IF2612"}));
    kill(pid, SIGTERM);
    EXPECT_EQ(waitExit(pid), 0);
    fclose(out);

    // Refused before listening: a file with no snapshot, a speed of 0.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--md", "tcp://127.0.0.1:0", "--replay", capture.dir()},
          std::vector<std::string>{"--md", "tcp://127.0.0.1:0", "--replay", capture.path(),
                                   "--speed", "0"}}) {
        pid = spawnSim(args, &out);
        ASSERT_GT(pid, 0);
        EXPECT_EQ(fgets(buffer, sizeof buffer, out), nullptr);  // nothing listened
        EXPECT_EQ(waitExit(pid), 2);
        fclose(out);
    }
}

}  // namespace
}  // namespace talvo::sim
