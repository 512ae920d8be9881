// A front that sends junk: random bytes, NULs, over-long lines and every known
// message code with malformed fields. The instance must neither crash nor stall:
// a well-formed line sent afterwards still reaches its callback.
#include <chrono>
#include <random>
#include <string>

#include "TraderFixture.h"
#include "public/protocol/MessageCodes.h"

using namespace std::chrono_literals;
using talvo::test::TraderFixture;

namespace {

std::string junkField(std::mt19937& rng) {
    static const char* samples[] = {"",      "-",           "-0",  "99999999999999999999999",
                                    "1e308", "nan",         "err", "\xff\xfe",
                                    "abc",   "-2147483649", "0x10"};
    std::uniform_int_distribution<int> pick(0, 11);
    int i = pick(rng);
    if (i < 11) return samples[i];
    return std::string(300, 'Z');
}

class HostileFrontTest : public TraderFixture {};

TEST_F(HostileFrontTest, JunkNeverCrashesAndTheNextLineStillArrives) {
    connect();
    auto id = *front_->newestSession();
    std::mt19937 rng(20261213);
    // Every code with junk fields, with and without an "err" ending.
    for (const TALVOAPI::MessageRow& row : TALVOAPI::kMessageTable) {
        if (row.front != TALVOAPI::Front::kTrade || !row.dispatched()) continue;
        const int code = row.code;
        namespace trade_code = TALVOAPI::trade_code;
        if (code == trade_code::kVersionCheck || code == trade_code::kDisconnected ||
            code == trade_code::kSessionEnd) {
            continue;  // they change the connection
        }
        for (int round = 0; round < 4; ++round) {
            std::string line = std::to_string(code);
            int fields = static_cast<int>(rng() % 40);
            for (int f = 0; f < fields; ++f) line += "|" + junkField(rng);
            if (round % 2 == 1) line += "|err";
            front_->sendLine(id, line);
        }
    }
    // Raw bytes, NULs and a line far longer than any record.
    std::string bytes;
    for (int i = 0; i < 20000; ++i) bytes.push_back(static_cast<char>(rng() & 0xff));
    front_->send(id, bytes);
    front_->send(id, std::string("\r\n") + std::string(10000, '7') + "\r\n");
    // A stray NUL must not swallow the line after it in the same write.
    front_->send(id, std::string("1028|1|\0|x|err\r\n", 16) +
                         "1028|424242|0|acc|-9|0|0|still here||err\r\n");
    EXPECT_TRUE(spi_.waitFor("OnRtnErrorMsg nErrorID=-9 requestID=424242", 5s));
}

}  // namespace
