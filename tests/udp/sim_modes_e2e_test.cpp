// Each front mode against the talvo-front-sim program, as a program would use the library:
// tcp and udp through its md front, udpb through its broadcast to 127.255.255.255, udpm
// through its multicast group on lo. Every mode receives the simulator's 500 ms feed.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "UdpTestSupport.h"

namespace udptest {
namespace {

// Runs the simulator executable as a child process with its standard output piped back, so the
// test can read the startup lines. Destruction sends SIGTERM, reaps the child and closes the pipe.
class SimProgram {
  public:
    explicit SimProgram(std::vector<std::string> args) {
        int fds[2];
        // If pipe fails, pid_ stays -1 and out_ stays null: readLine returns empty strings and the
        // destructor does nothing.
        if (pipe(fds) != 0) return;
        std::vector<char*> argv;
        // execv needs non-const char* arguments. The path lives in a static array, and the strings
        // in args, taken by value, stay alive until execv runs in the child.
        static char exe[] = TALVO_FRONT_SIM_EXE;
        argv.push_back(exe);
        for (std::string& a : args) argv.push_back(&a[0]);
        argv.push_back(nullptr);
        pid_ = fork();
        // In the child, the write end becomes standard output and both pipe ends are closed before
        // exec. _exit(127) ends the child if exec fails, without running the parent's cleanup.
        if (pid_ == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            execv(exe, argv.data());
            _exit(127);
        }
        // The parent closes its write end so that fgets sees end of file once the child exits.
        close(fds[1]);
        out_ = fdopen(fds[0], "r");
    }
    ~SimProgram() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        if (out_ != nullptr) fclose(out_);
    }
    // The next line of its standard output, without the line end.
    std::string readLine() {
        // A line longer than 255 characters comes back in pieces over several calls.
        char buffer[256] = {};
        if (out_ == nullptr || fgets(buffer, sizeof buffer, out_) == nullptr) return {};
        std::string line(buffer);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        return line;
    }

  private:
    pid_t pid_ = -1;
    FILE* out_ = nullptr;
};

// Port 0 for both fronts means the real md address must be read from the second startup line. The
// broadcast and multicast lines must repeat the ports and group given on the command line.
TEST(SimModesTest, EveryModeReceivesTheSimulatorsFeed) {
    SimProgram sim({"--trade", "tcp://127.0.0.1:0", "--md", "tcp://127.0.0.1:0", "--md-udpb",
                    "15501", "--md-udpm", "239.1.3.3:15502,127.0.0.1"});
    ASSERT_EQ(sim.readLine().rfind("listening trade ", 0), 0u);
    const std::string md = sim.readLine();
    ASSERT_EQ(md.rfind("listening md tcp://", 0), 0u) << md;
    EXPECT_EQ(sim.readLine(), "publishing md udpb 127.255.255.255:15501");
    EXPECT_EQ(sim.readLine(), "publishing md udpm 239.1.3.3:15502,127.0.0.1");
    const std::string hostPort = md.substr(std::string("listening md tcp://").size());

    for (const std::string& address :
         {"tcp://" + hostPort, "udp://" + hostPort, std::string("udpb://127.255.255.255:15501"),
          std::string("udpm://239.1.3.3:15502,127.0.0.1")}) {
        SCOPED_TRACE(address);
        mdtest::RecordingSpi spi;
        TALVOZEPHRAMDAPI::TALVOMdApi* api = TALVOZEPHRAMDAPI::TALVOMdApi::CreateTALVOMdApi();
        std::string copy = address;
        ASSERT_EQ(api->Init(&copy[0], &spi), 0);
        EXPECT_TRUE(spi.waitFor("connected", 1, 2s));
        TALVOUserLoginField login{};
        login.lRequestID = 1;
        std::strcpy(login.accountID, "123");
        std::strcpy(login.passwd, "secret");
        EXPECT_EQ(api->ReqUserLogin(&login), 0);
        EXPECT_TRUE(spi.waitFor("login", 1, 2s));
        char star[] = "*";
        char* ids[] = {star};
        EXPECT_EQ(api->SubscribeMarketData(ids, 1, 2), 0);
        // At least two snapshots are awaited, and the instance is released before its recorded
        // events are checked.
        EXPECT_TRUE(spi.waitFor("md", 2, 3s));
        api->Release();
        ASSERT_GE(spi.count("md"), 2u);
        // The first snapshot must carry an instrument, an exchange and a positive last price.
        const auto event = spi.of("md")[0].md;
        EXPECT_NE(event.instrumentID[0], '\0');
        EXPECT_NE(event.exchangeID[0], '\0');
        EXPECT_GT(event.lastPrice, 0);
    }
}

}  // namespace
}  // namespace udptest
