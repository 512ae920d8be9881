// The simulated trade front over real loopback sockets: version-check answers and refusals,
// heartbeats, session end, concurrent clients, hostile input, and the test controls
// (split writes, close, reset, stop and resume listening, received-line log, handler override).
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "sim/net/FrontSession.h"
#include "sim/net/LineFields.h"
#include "sim/testing/LineClient.h"
#include "sim/trade/TradeFront.h"
#include "sim/trade/TradeHandlers.h"

namespace talvo::sim {
namespace {

using namespace std::chrono_literals;
using testing::LineClient;
using testing::ReadResult;

// Waits for things that must happen end as soon as they do, so the 3 s costs time only when a test
// fails; a silence check always waits out all of kQuiet, so that bound stays short.
constexpr auto kWait = 3s;      // for things that must happen
constexpr auto kQuiet = 300ms;  // for things that must not happen

// The fields after code 1002 are read as API version, language, client kind and session number, as
// the first test checks; -1 is the session number announced here.
const char* kHello = "1002|15.15.4|1|cpp|-1|0";

class TradeFrontTest : public ::testing::Test {
  protected:
    // ASSERT_NE on the port checks that the front really bound a socket.
    void startFront(TradeFrontConfig config = {}) {
        front_ = std::make_unique<TradeFront>(config);
        ASSERT_EQ(front_->start(), 0) << front_->lastError();
        ASSERT_NE(front_->port(), 0);
    }
    // A connected client whose session the front has registered.
    std::unique_ptr<LineClient> connect() {
        // Waiting for the accepted count to reach accepted_ + 1 makes sure newestSession()
        // afterwards names this client's session and not an earlier one.
        auto client = std::make_unique<LineClient>();
        EXPECT_TRUE(client->connect(front_->port()));
        EXPECT_TRUE(front_->waitForAccepted(accepted_ + 1, kWait));
        ++accepted_;
        return client;
    }

    std::unique_ptr<TradeFront> front_;
    // Counts only connections made through connect(); clients that connect on their own, as in the
    // several-clients test, are not added.
    std::uint64_t accepted_ = 0;
};

// The configured values appear in the 1002 answer after FRONT_TRADE in this order: key text, query
// limit, order limit, query window, order window, minimum API version, front version, query
// interval.
TEST_F(TradeFrontTest, VersionCheckIsAnsweredWithTheConfiguredValues) {
    TradeFrontConfig config;
    config.versionAnswer.keyText = "0123456789abcdef";
    config.versionAnswer.queryCountLimit = 5;
    config.versionAnswer.orderCountLimit = 20;
    config.versionAnswer.queryWindowUs = 1000;
    config.versionAnswer.orderWindowUs = 2000;
    config.versionAnswer.minApiVersion = 12;
    config.versionAnswer.frontVersion = "16.2";
    config.versionAnswer.queryInterval = "500";
    startFront(config);
    auto client = connect();

    // The session number 77 announced here is the one read back from the session below.
    ASSERT_TRUE(client->sendLine("1002|15.15.4|1|cpp|77|0"));
    EXPECT_EQ(client->readLine(kWait),
              "1002|FRONT_TRADE|0123456789abcdef|5|20|1000|2000|12|16.2|500");

    // What the client announced is kept with its session.
    auto id = front_->newestSession();
    ASSERT_TRUE(id);
    ClientHello hello = front_->session(*id)->hello;
    EXPECT_TRUE(hello.received);
    EXPECT_EQ(hello.apiVersion, "15.15.4");
    EXPECT_EQ(hello.language, 1);
    EXPECT_EQ(hello.clientKind, "cpp");
    EXPECT_EQ(hello.sessionNumber, 77);
}

TEST_F(TradeFrontTest, DefaultAnswerLetsTheLibraryVersionPass) {
    startFront();
    auto client = connect();
    ASSERT_TRUE(client->sendLine(kHello));
    // These are the default answer fields; each refusal in the next test changes exactly one of
    // them.
    EXPECT_EQ(client->readLine(kWait), "1002|FRONT_TRADE|TalvoSimFrontKey|0|0|0|0|15|15.4|985");
}

TEST_F(TradeFrontTest, ChosenRefusalsChangeOnlyTheirField) {
    struct Case {
        VersionCheckReply reply;
        const char* line;
    };
    // ApiTooOld raises the minimum API version from 15 to 16, FrontTooOld lowers the front version
    // from 15.4 to 14.9, and NotTradeFront names FRONT_MD. Pass comes last to show that an earlier
    // refusal does not stick.
    const Case cases[] = {
        {VersionCheckReply::ApiTooOld, "1002|FRONT_TRADE|TalvoSimFrontKey|0|0|0|0|16|15.4|985"},
        {VersionCheckReply::FrontTooOld, "1002|FRONT_TRADE|TalvoSimFrontKey|0|0|0|0|15|14.9|985"},
        {VersionCheckReply::NotTradeFront, "1002|FRONT_MD|TalvoSimFrontKey|0|0|0|0|15|15.4|985"},
        {VersionCheckReply::Pass, "1002|FRONT_TRADE|TalvoSimFrontKey|0|0|0|0|15|15.4|985"},
    };
    startFront();
    auto client = connect();
    for (const auto& c : cases) {
        front_->setVersionCheckReply(c.reply);  // takes effect for the next check
        ASSERT_TRUE(client->sendLine(kHello));
        EXPECT_EQ(client->readLine(kWait), c.line);
        // versionCheckAnswerLine must build the same text from a default answer without a socket,
        // so the wire line and the helper cannot drift apart.
        EXPECT_EQ(versionCheckAnswerLine(VersionCheckAnswer{}, c.reply), c.line);
    }
}

TEST_F(TradeFrontTest, NoAnswerModeStaysSilentButKeepsTheSession) {
    TradeFrontConfig config;
    config.versionReply = VersionCheckReply::NoAnswer;
    startFront(config);
    auto client = connect();
    ASSERT_TRUE(client->sendLine(kHello));
    std::string line;
    EXPECT_EQ(client->readLine(line, kQuiet), ReadResult::Timeout);
    // Seeing the 1002 in the log shows the silence came from the reply mode and not from a line
    // that never arrived.
    EXPECT_TRUE(front_->received().waitForCode(1002, kWait));
    ASSERT_TRUE(client->sendLine("1000"));
    EXPECT_EQ(client->readLine(kWait), "1000");
}

TEST_F(TradeFrontTest, HeartbeatsAnsweredOrNotAndSentByTheFront) {
    startFront();
    auto client = connect();
    ASSERT_TRUE(client->sendLine("1000"));
    EXPECT_EQ(client->readLine(kWait), "1000");

    // updateConfig reaches a session that is already open: its next heartbeat gets no echo.
    front_->updateConfig([](TradeFrontConfig& c) { c.answerHeartbeat = false; });
    ASSERT_TRUE(client->sendLine("1000"));
    std::string line;
    EXPECT_EQ(client->readLine(line, kQuiet), ReadResult::Timeout);

    // A front that sends heartbeats on its own, from the moment a client connects.
    front_->updateConfig([](TradeFrontConfig& c) { c.frontHeartbeat = 50ms; });
    auto second = connect();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(second->readLine(kWait), "1000");
}

TEST_F(TradeFrontTest, SessionEndClosesQuietly) {
    startFront();
    auto client = connect();
    auto id = *front_->newestSession();
    // Code 1009 ends the session; the front answers with no bytes and shuts its side.
    ASSERT_TRUE(client->sendLine("1009|77||"));
    EXPECT_EQ(client->waitClosed(kWait), ReadResult::Eof);  // no answer bytes, then FIN
    client->close();  // the front lets the socket go once the client closed its side
    EXPECT_TRUE(front_->waitForClosed(id, kWait));
    auto info = front_->session(id);
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->open);
    EXPECT_EQ(info->closeReason, "closed by front");
    // Searches the log from mark 0 and only among this session's lines.
    EXPECT_TRUE(front_->received().waitForPrefix("1009|77||", kWait, 0, id));
}

TEST_F(TradeFrontTest, UnknownAndGarbageLinesAreLoggedAndIgnored) {
    startFront();
    auto client = connect();
    // Five lines: an unknown code, text with no code, an empty line, only separators, and a
    // heartbeat. Since the first reply is the heartbeat's, none of the first four was answered.
    ASSERT_TRUE(client->sendRaw("4242|x|y\r\nnot a code\r\n\r\n|||\r\n1000\r\n"));
    EXPECT_EQ(client->readLine(kWait), "1000");  // the first answer is the heartbeat's
    auto lines = front_->received().all();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].code, 4242);
    // A line that does not start with a number has no code but keeps its text.
    EXPECT_EQ(lines[1].code, std::nullopt);
    EXPECT_EQ(lines[1].text, "not a code");
    EXPECT_EQ(lines[2].text, "");
    EXPECT_TRUE(lines[4].crlf);
}

TEST_F(TradeFrontTest, ReportsLinesEndedByABareLineFeed) {
    startFront();
    auto client = connect();
    ASSERT_TRUE(client->sendRaw("1000\n"));
    // A bare LF still ends a line; crlf records that no CR came before it.
    auto line = front_->received().waitForCode(1000, kWait);
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->crlf);
}

TEST_F(TradeFrontTest, ServesSeveralClientsAtOnce) {
    startFront();
    constexpr int kClients = 8;
    std::atomic<int> ok{0};
    std::atomic<bool> release{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < kClients; ++i) {
        // Each thread connects on its own and sends 20 rounds of hello plus heartbeat, with its
        // index i as the session number. It stays connected until release, so all eight sessions
        // are open when they are counted.
        threads.emplace_back([&, i] {
            LineClient client;
            if (!client.connect(front_->port())) return;
            std::string hello = "1002|15.15.4|0|cpp|" + std::to_string(i) + "|0";
            bool good = true;
            for (int round = 0; round < 20 && good; ++round) {
                // rfind(prefix, 0) == 0 is a prefix test; value_or("") turns a timed-out read into
                // an empty string, which fails that test.
                good = client.sendLine(hello) && client.sendLine("1000") &&
                       client.readLine(kWait).value_or("").rfind("1002|FRONT_TRADE|", 0) == 0 &&
                       client.readLine(kWait) == "1000";
            }
            if (good) ++ok;
            while (!release.load()) std::this_thread::sleep_for(5ms);  // stay connected
        });
    }
    // Waits for all sessions before release; a thread that finishes early must not drop out of the
    // count.
    EXPECT_TRUE(front_->waitForSessions(kClients, kWait));
    EXPECT_EQ(front_->sessions().size(), static_cast<size_t>(kClients));
    release = true;
    for (auto& t : threads) t.join();
    EXPECT_EQ(ok.load(), kClients);
    EXPECT_EQ(front_->acceptedCount(), static_cast<std::uint64_t>(kClients));
    // Every session's log holds only its own lines, in order.
    for (SessionId id = 1; id <= kClients; ++id) {
        auto lines = front_->received().forSession(id);
        ASSERT_EQ(lines.size(), 40u);
        long announced = front_->session(id)->hello.sessionNumber;
        for (size_t k = 0; k < lines.size(); k += 2) {
            EXPECT_EQ(lines[k].code, 1002);
            // Field 4 of the hello is the session number, field 0 being the code, so each log must
            // carry the number its own thread sent.
            EXPECT_EQ(LineFields(lines[k].text).number(4), announced);
            EXPECT_EQ(lines[k + 1].text, "1000");
        }
    }
}

TEST_F(TradeFrontTest, ALineSplitAcrossClientWritesIsAnsweredOnce) {
    startFront();
    auto client = connect();
    // The pieces cut through the code, the version, the CR and LF pair, and the heartbeat. The 20
    // ms gaps make separate reads likely, and the CR and LF from different writes must still end a
    // single line.
    for (const char* piece : {"10", "02|15.1", "5.4|1|cpp|-1|0\r", "\n100", "0\r\n"}) {
        ASSERT_TRUE(client->sendRaw(piece));
        std::this_thread::sleep_for(20ms);
    }
    // 17 is the length of "1002|FRONT_TRADE|".
    EXPECT_EQ(client->readLine(kWait).value_or("").substr(0, 17), "1002|FRONT_TRADE|");
    EXPECT_EQ(client->readLine(kWait), "1000");
    auto lines = front_->received().all();
    ASSERT_EQ(lines.size(), 2u);
    // The reassembled line matches kHello exactly, with the CR stripped.
    EXPECT_EQ(lines[0].text, kHello);
}

TEST_F(TradeFrontTest, OverLongGarbageIsDroppedAndTheSessionSurvives) {
    TradeFrontConfig config;
    config.listen.maxLineBytes = 1024;
    startFront(config);
    auto client = connect();
    // 256 KiB of a fixed byte pattern that holds no LF. Together with the tail it forms a single
    // line far past the 1024-byte limit.
    std::string garbage(256 * 1024, '\0');
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>(i * 7 + 3);
    for (char& ch : garbage) {
        // Replacing LF keeps the garbage one unbroken line; CR and NUL may still appear in it.
        if (ch == '\n') ch = 'x';
    }
    ASSERT_TRUE(client->sendRaw(garbage));
    ASSERT_TRUE(client->sendRaw("tail of the garbage\r\n1000\r\n"));
    EXPECT_EQ(client->readLine(kWait), "1000");
    auto info = front_->session(*front_->newestSession());
    EXPECT_TRUE(info->open);
    // The oversized line counts as one dropped line, not one per 1024 bytes; the heartbeat is the
    // only line that is kept and logged.
    EXPECT_EQ(info->droppedLines, 1u);
    EXPECT_EQ(info->linesReceived, 1u);
    EXPECT_EQ(front_->received().all().size(), 1u);
}

TEST_F(TradeFrontTest, FrontSendsLinesWholeSplitOrAsGarbage) {
    startFront();
    auto client = connect();
    auto id = *front_->newestSession();

    // Split with a gap: the first piece alone is not a line yet.
    ASSERT_TRUE(front_->sendSplit(id, {"25|7|", "-3|\r", "\n"}, 150ms));
    std::string line;
    EXPECT_EQ(client->readLine(line, 60ms), ReadResult::Timeout);
    EXPECT_EQ(client->readLine(kWait), "25|7|-3|");

    // Output keeps call order even behind a delayed split.
    ASSERT_TRUE(front_->sendSplit(id, {"1", "006"}, 50ms));
    ASSERT_TRUE(front_->send(id, "\r\n"));
    ASSERT_TRUE(front_->sendLine(id, "1000"));
    EXPECT_EQ(client->readLine(kWait), "1006");
    EXPECT_EQ(client->readLine(kWait), "1000");

    // std::string(…, 5) keeps the embedded NUL. Bytes 0x01, 0xff and NUL must pass through inside
    // a line unchanged.
    ASSERT_TRUE(front_->send(id, std::string("\x01\xff|\0|", 5) + "\r\n"));
    EXPECT_EQ(client->readLine(kWait), std::string("\x01\xff|\0|", 5));
    // broadcastLine returns how many sessions it reached; only one is open.
    EXPECT_EQ(front_->broadcastLine("1006|x"), 1u);
    EXPECT_EQ(client->readLine(kWait), "1006|x");
}

TEST_F(TradeFrontTest, CloseGivesEofAndResetGivesConnectionReset) {
    startFront();
    auto closed = connect();
    auto closedId = *front_->newestSession();
    auto reset = connect();
    auto resetId = *front_->newestSession();

    ASSERT_TRUE(front_->sendLine(closedId, "1000"));
    // Output queued before close still arrives before the EOF.
    ASSERT_TRUE(front_->close(closedId));  // queued output goes out first
    EXPECT_EQ(closed->readLine(kWait), "1000");
    EXPECT_EQ(closed->waitClosed(kWait), ReadResult::Eof);
    closed->close();

    // Unread input on the client side must not turn the reset into anything other than ECONNRESET.
    ASSERT_TRUE(reset->sendLine("1000"));  // unread input must not matter
    ASSERT_TRUE(front_->reset(resetId));
    EXPECT_EQ(reset->waitClosed(kWait), ReadResult::Reset);
    EXPECT_EQ(reset->lastErrno(), ECONNRESET);

    EXPECT_TRUE(front_->waitForNoSessions(kWait));
    // Session info can still be read after close, but send and reset on a closed id fail.
    EXPECT_EQ(front_->session(resetId)->closeReason, "reset by front");
    EXPECT_FALSE(front_->send(resetId, "1000\r\n"));
    EXPECT_FALSE(front_->reset(resetId));
}

TEST_F(TradeFrontTest, ClientDisconnectsAreNoticed) {
    startFront();
    auto gone = connect();
    auto goneId = *front_->newestSession();
    auto rst = connect();
    auto rstId = *front_->newestSession();
    gone->close();
    rst->reset();
    EXPECT_TRUE(front_->waitForClosed(goneId, kWait));
    EXPECT_TRUE(front_->waitForClosed(rstId, kWait));
    // A client FIN and a client RST are told apart in the close reason.
    EXPECT_EQ(front_->session(goneId)->closeReason, "closed by client");
    EXPECT_EQ(front_->session(rstId)->closeReason, "reset by client");
}

TEST_F(TradeFrontTest, StopAndResumeListeningOnTheSamePort) {
    startFront();
    auto kept = connect();
    const auto port = front_->port();

    // Stopping the listener refuses new connections with ECONNREFUSED while the sessions already
    // open keep working.
    ASSERT_EQ(front_->stopListening(), 0);
    EXPECT_FALSE(front_->listening());
    LineClient refused;
    EXPECT_FALSE(refused.connect(port));
    EXPECT_EQ(refused.lastErrno(), ECONNREFUSED);
    ASSERT_TRUE(kept->sendLine("1000"));  // the existing session stays up
    EXPECT_EQ(kept->readLine(kWait), "1000");

    ASSERT_EQ(front_->resumeListening(), 0);
    EXPECT_TRUE(front_->listening());
    // resumeListening binds the same port again, so clients keep their address.
    EXPECT_EQ(front_->port(), port);
    auto again = connect();
    ASSERT_TRUE(again->sendLine("1000"));
    EXPECT_EQ(again->readLine(kWait), "1000");
    EXPECT_EQ(front_->resumeListening(), 0);  // already listening: nothing to do

    // Told to, stopping also closes the sessions.
    ASSERT_EQ(front_->stopListening(true), 0);
    EXPECT_EQ(kept->waitClosed(kWait), ReadResult::Eof);
    EXPECT_EQ(again->waitClosed(kWait), ReadResult::Eof);
}

TEST_F(TradeFrontTest, ReceivedLogWaitsFromAMarkAndFeedsTheObserver) {
    startFront();
    std::atomic<int> observed{0};
    // The observer is set before the client connects, so it sees every line of the session,
    // including "1000|second".
    front_->setLineObserver([&](const ReceivedLine& line) {
        if (line.code == 1000) ++observed;
    });
    auto client = connect();
    ASSERT_TRUE(client->sendLine("1000"));
    ASSERT_TRUE(front_->received().waitForCode(1000, kWait));
    // A mark is the sequence number the next received line will get, as the seq check below shows.
    auto mark = front_->received().mark();
    // The first heartbeat lies before the mark, so a wait from the mark times out.
    EXPECT_FALSE(front_->received().waitForCode(1000, 100ms, mark));  // the old one is before mark
    // Sending after 50 ms makes sure the wait below is already blocking when the line arrives.
    std::thread later([&] {
        std::this_thread::sleep_for(50ms);
        client->sendLine("1000|second");
    });
    auto second = front_->received().waitForCode(1000, kWait, mark);
    later.join();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->text, "1000|second");
    EXPECT_EQ(second->seq, mark);
    // The observer filters on code alone, so both 1000 and "1000|second" count.
    EXPECT_EQ(observed.load(), 2);
}

TEST_F(TradeFrontTest, TestHandlersReplaceAndRestoreBuiltInOnes) {
    startFront();
    auto client = connect();
    front_->setHandler(
        1000, [](FrontSession& s, const LineFields& f) { s.sendLine("1000|custom|" + f.text(1)); });
    ASSERT_TRUE(client->sendLine("1000|x"));
    EXPECT_EQ(client->readLine(kWait), "1000|custom|x");

    // A null handler leaves the line without an answer, even though the code has a built-in
    // handler.
    front_->setHandler(1002, nullptr);  // the check goes unanswered
    ASSERT_TRUE(client->sendLine(kHello));
    std::string line;
    EXPECT_EQ(client->readLine(line, kQuiet), ReadResult::Timeout);

    // clearHandler puts the built-in handler back, as the heartbeat echo shows.
    front_->clearHandler(1000);
    front_->clearHandler(1002);
    ASSERT_TRUE(client->sendLine("1000"));
    EXPECT_EQ(client->readLine(kWait), "1000");
}

TEST_F(TradeFrontTest, StopEndsEverySessionAndIsIdempotent) {
    startFront();
    auto a = connect();
    auto b = connect();
    front_->stop();
    EXPECT_FALSE(front_->running());
    // Either EOF or reset is accepted, as long as each client sees its session end.
    EXPECT_NE(a->waitClosed(kWait), ReadResult::Timeout);
    EXPECT_NE(b->waitClosed(kWait), ReadResult::Timeout);
    EXPECT_TRUE(front_->sessions().empty());
    // A second stop does nothing, and a stopped front cannot listen again.
    front_->stop();
    EXPECT_EQ(front_->resumeListening(), -1);
}

TEST(TradeFrontStart, RefusesNonLoopbackAndBusyPorts) {
    TradeFrontConfig wide;
    // Any host other than loopback is refused at start, with an error naming it.
    wide.listen.host = "0.0.0.0";
    TradeFront open(wide);
    EXPECT_EQ(open.start(), -1);
    EXPECT_NE(open.lastError().find("non-loopback"), std::string::npos);

    TradeFront first;
    ASSERT_EQ(first.start(), 0);
    // A front starts once; a second front on a port that is already in use fails, and its error
    // names the address.
    EXPECT_EQ(first.start(), -1);  // started once only
    TradeFrontConfig same;
    same.listen.port = first.port();
    TradeFront second(same);
    EXPECT_EQ(second.start(), -1);
    EXPECT_NE(second.lastError().find("listen on tcp://127.0.0.1:"), std::string::npos);
    EXPECT_EQ(first.url(), "tcp://127.0.0.1:" + std::to_string(first.port()));
}

}  // namespace
}  // namespace talvo::sim
