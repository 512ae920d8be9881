// The md library's spinning mode, chosen in "talvo_api.conf" (read from a temporary working
// directory): market data arrives whole and in order, the pinning shows in the instance log,
// and Release ends the spinning thread.
#include <dirent.h>
#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "MdTestSupport.h"
#include "TempWorkingDir.h"

namespace mdtest {
namespace {

// Every file this test touches goes by a relative path: talvo_api.conf is written into the current
// directory and instanceLog scans it. Because dir_ is a member, it is constructed before the test
// body runs.
class MdSpinModeTest : public MdFixture {
  protected:
    // Returns the lowest CPU index in the calling thread's affinity mask, so spin_cpu names a CPU
    // the process may run on. For example, a mask of {2, 3} gives 2.
    static int firstAllowedCpu() {
        cpu_set_t set;
        sched_getaffinity(0, sizeof set, &set);
        int cpu = 0;
        while (!CPU_ISSET(cpu, &set)) ++cpu;
        return cpu;
    }
    // Concatenates every file in the current directory whose name starts with md_api_v15_, in
    // readdir order, which is unspecified. It returns an empty string if the directory cannot be
    // opened or no such file exists.
    static std::string instanceLog() {
        std::string text;
        if (DIR* d = ::opendir(".")) {
            while (dirent* e = ::readdir(d)) {
                const std::string name = e->d_name;
                // rfind starting at position 0 can only match at the very start, so this is a
                // prefix test.
                if (name.rfind("md_api_v15_", 0) != 0) continue;
                std::ifstream in(name);
                std::stringstream s;
                s << in.rdbuf();
                text += s.str();
            }
            ::closedir(d);
        }
        return text;
    }
    // A snapshot whose Volume is `volume`.
    static std::string snapshot(int volume) {
        return "1015||ag2412|20261214|SHFE|5001.5|5000|4999|1200|4990|5010|4980|" +
               std::to_string(volume) + "|1725000.25|1300|5002|5003|09:30:01.500||5001|7|5002|9|" +
               "5001.25|5500|4500|12345";
    }
    // The working directory used by startFront, the config file and instanceLog.
    TempWorkingDir dir_{"md_spin"};
};

TEST_F(MdSpinModeTest, SpinningPinnedReaderDeliversInOrderAndEndsAtRelease) {
    const int cpu = firstAllowedCpu();
    // The file is written before the front starts and the library connects. The log checks below
    // look for the CPU chosen here.
    std::ofstream("talvo_api.conf") << "loglevel=1\nspin=forever\nspin_cpu=" << cpu << "\n";
    startFront();
    connectAndLogin();
    std::string burst;
    // The 400 lines are joined by "\r\n" with none after the last and go out in a single sendLine
    // call. The library must therefore cut one large burst into whole snapshots, and line i
    // carries Volume i.
    for (int i = 0; i < 400; ++i) burst += snapshot(i) + (i + 1 < 400 ? "\r\n" : "");
    ASSERT_TRUE(front_->sendLine(*front_->newestSession(), burst));
    ASSERT_TRUE(spi_.waitFor("md", 400, 5s));
    const auto md = spi_.of("md");
    // ASSERT stops at the first mismatch. This checks that no snapshot was lost, merged or
    // reordered: entry i must hold Volume i.
    for (int i = 0; i < 400; ++i) ASSERT_EQ(md[i].md.Volume, i);

    // Release has to stop the spinning reader. A bound of two seconds separates a prompt stop from
    // a thread that never notices.
    const auto start = std::chrono::steady_clock::now();
    release();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    // The log is read only after release(), and it must name the same CPU that was written to
    // spin_cpu.
    const std::string log = instanceLog();
    EXPECT_NE(log.find("spin: the reading thread runs on CPU " + std::to_string(cpu)),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("spin: the reading thread spins and never blocks"), std::string::npos);
}

}  // namespace
}  // namespace mdtest
