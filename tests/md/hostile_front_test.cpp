// An md front that sends junk: random bytes, NULs, over-long lines and every md
// code with malformed fields. The instance must neither crash nor stall: a
// well-formed error line sent afterwards still reaches OnRtnErrorMsg.
#include <random>
#include <string>

#include "MdTestSupport.h"

namespace mdtest {
namespace {

std::string junkField(std::mt19937& rng) {
    static const char* samples[] = {"",      "-",           "-0",  "99999999999999999999999",
                                    "1e308", "nan",         "err", "\xff\xfe",
                                    "abc",   "-2147483649", "*"};
    std::uniform_int_distribution<int> pick(0, 11);
    int i = pick(rng);
    if (i < 11) return samples[i];
    return std::string(300, 'Z');
}

class MdHostileFrontTest : public MdFixture {};

TEST_F(MdHostileFrontTest, JunkNeverCrashesAndTheNextLineStillArrives) {
    startFront();
    connectAndLogin();
    auto id = *front_->newestSession();
    std::mt19937 rng(20261213);
    const int codes[] = {120,  1000, 1003, 1010, 1011, 1012, 1013, 1014, 1015,
                         1016, 1017, 1018, 1028, 1055, 1056, 1120, 1130};
    for (int code : codes) {
        for (int round = 0; round < 4; ++round) {
            std::string line = std::to_string(code);
            int fields = static_cast<int>(rng() % 45);
            for (int f = 0; f < fields; ++f) line += "|" + junkField(rng);
            if (round % 2 == 1) line += "|err";
            front_->sendLine(id, line);
        }
    }
    std::string bytes;
    for (int i = 0; i < 20000; ++i) bytes.push_back(static_cast<char>(rng() & 0xff));
    front_->send(id, bytes);
    front_->send(id, std::string("\r\n") + std::string(10000, '7') + "\r\n");
    front_->send(id, std::string("1028|1|\0|x\r\n", 12) + "1028|424242|-9|still here\r\n");
    bool found = false;
    for (int i = 0; i < 100 && !found; ++i) {
        for (const auto& e : spi_.of("error")) found = found || e.code == -9;
        if (!found) std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace mdtest
