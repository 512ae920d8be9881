// The talvo-front-sim program with its md front, driven by the two libraries as programs
// would: a market-data program subscribes to two instruments and an exchange and receives
// exactly those snapshots from the 500 ms feed, and a trader program's quote request reaches
// the market-data program's OnRtnForQuoteRsp.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "MdTestSupport.h"
#include "talvo/TALVOTraderApi.h"

namespace mdtest {
namespace {

// Runs the simulator program as a child process and connects both APIs to it. SimProgram forks,
// points the child's stdout into a pipe and execs the program with port 0 for both fronts. The
// parent then reads the trade URL and the md URL from the child's first two output lines, in that
// order. Its destructor stops the child with SIGTERM and reaps it, and an empty URL means the
// program did not start or printed something else.
class SimProgram {
  public:
    // Starts the program on free loopback ports; empty urls when it did not start.
    SimProgram() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            const char* exe = TALVO_FRONT_SIM_EXE;
            execl(exe, exe, "--trade", "tcp://127.0.0.1:0", "--md", "tcp://127.0.0.1:0", nullptr);
            // Reached only when execl fails. _exit skips the atexit handlers and stdio buffers the
            // child inherited from the test process.
            _exit(127);
        }
        // The parent closes its write end so that fgets sees end of file if the child exits
        // without printing.
        close(fds[1]);
        out_ = fdopen(fds[0], "r");
        tradeUrl = readUrl("listening trade ");
        mdUrl = readUrl("listening md ");
    }
    ~SimProgram() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            // waitpid reaps the child so no zombie process is left after the test.
            waitpid(pid_, &status, 0);
        }
        if (out_ != nullptr) fclose(out_);
    }

    std::string tradeUrl;
    std::string mdUrl;

  private:
    std::string readUrl(const std::string& prefix) {
        char buffer[256] = {};
        // Each call consumes one line of at most 255 characters. A missing line, or one without
        // the prefix, yields an empty URL.
        if (out_ == nullptr || fgets(buffer, sizeof buffer, out_) == nullptr) return {};
        std::string line(buffer);
        if (line.compare(0, prefix.size(), prefix) != 0) return {};
        line = line.substr(prefix.size());
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        return line;
    }
    pid_t pid_ = -1;
    FILE* out_ = nullptr;
};

// Records only whether the trader login succeeded. A refusal sets loggedIn_ to false, so
// waitLoggedIn then returns false after 3 s.
class QuietTraderSpi : public TALVOZEPHRAAPI::TALVOTraderSpi {
  public:
    void OnRspUserLogin(TALVOUserLoginInfoRtnField*, TALVOErrorRtnField* err) override {
        std::lock_guard<std::mutex> lock(mutex_);
        loggedIn_ = err == nullptr;
        changed_.notify_all();
    }
    bool waitLoggedIn() {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, 3s, [&] { return loggedIn_; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool loggedIn_ = false;
};

TEST(MdProgramTest, SubscribedSnapshotsAndAQuoteRequestFromATrader) {
    SimProgram sim;
    ASSERT_FALSE(sim.tradeUrl.empty());
    ASSERT_FALSE(sim.mdUrl.empty());

    RecordingSpi spi;
    TALVOMdApi* md = TALVOMdApi::CreateTALVOMdApi();
    std::string mdAddress = sim.mdUrl;
    ASSERT_EQ(md->Init(&mdAddress[0], &spi), 0);
    TALVOUserLoginField login{};
    std::strcpy(login.accountID, "123");
    std::strcpy(login.passwd, "secret");
    ASSERT_EQ(md->ReqUserLogin(&login), 0);
    ASSERT_TRUE(spi.waitFor("login", 1, 3s));
    // The APIs take char**, so the IDs live in writable arrays; DCE names an exchange, not an
    // instrument.
    char if2612[] = "IF2612", cu2601[] = "cu2601", dce[] = "DCE";
    char* ids[] = {if2612, cu2601, dce};
    // All three entries are subscribed for market data. Only the first, IF2612, is subscribed for
    // quote requests, since the count passed there is 1.
    ASSERT_EQ(md->SubscribeMarketData(ids, 3, 1), 0);
    ASSERT_EQ(md->SubscribeForQuoteRsp(ids, 1, 2), 0);
    // One subscription answer arrives per entry, three in all.
    ASSERT_TRUE(spi.waitFor("sub", 3, 3s));
    ASSERT_TRUE(spi.waitFor("subquote", 1, 3s));
    for (const Event& e : spi.of("sub")) EXPECT_FALSE(e.hasError) << e.instrument.instrumentID;

    // Two rounds of the feed: the venue lists IF2612, cu2601, m2605 (DCE) and SR605 (CZCE).
    const size_t subscribedAt = spi.count("md");
    // Six snapshots after the subscriptions make two feed rounds of three. The set of instruments
    // seen must be IF2612, cu2601 and the DCE instrument m2605, with SR605 left out.
    ASSERT_TRUE(spi.waitFor("md", subscribedAt + 6, 3s));
    std::set<std::string> seen;
    for (const Event& e : spi.of("md")) seen.insert(e.md.instrumentID);
    EXPECT_EQ(seen, (std::set<std::string>{"IF2612", "cu2601", "m2605"}));

    QuietTraderSpi traderSpi;
    TALVOZEPHRAAPI::TALVOTraderApi* trader =
        TALVOZEPHRAAPI::TALVOTraderApi::CreateTALVOTraderApi(nullptr);
    std::string tradeAddress = sim.tradeUrl;
    ASSERT_EQ(trader->Init(&tradeAddress[0], &traderSpi), 0);
    TALVOUserLoginField traderLogin{};
    std::strcpy(traderLogin.accountID, "123");
    std::strcpy(traderLogin.passwd, "secret");
    ASSERT_EQ(trader->ReqUserLogin(&traderLogin), 0);
    ASSERT_TRUE(traderSpi.waitLoggedIn());
    TALVOForQuoteField ask{};
    ask.lRequestID = 3;
    std::strcpy(ask.accountID, "123");
    std::strcpy(ask.instrumentID, "IF2612");
    // The quote request goes to the trade front. The md API hears of it through its IF2612 quote
    // subscription, with a non-empty quoteID and exchange CFFEX.
    ASSERT_EQ(trader->ReqForQuote(&ask), 0);
    ASSERT_TRUE(spi.waitFor("forquote", 1, 3s));
    const TALVOQuoteSubscribeRtnField notice = spi.of("forquote")[0].quote;
    EXPECT_STREQ(notice.instrumentID, "IF2612");
    EXPECT_STREQ(notice.exchangeID, "CFFEX");
    EXPECT_STRNE(notice.quoteID, "");

    trader->Release();
    md->Release();
}

}  // namespace
}  // namespace mdtest
