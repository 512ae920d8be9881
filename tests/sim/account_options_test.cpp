// talvo-front-sim's account and reference-data options, its status control command, and a
// scheduled exchange-status change pushed to a connected session.
#include <gtest/gtest.h>

#include <chrono>

#include "sim/app/AccountOptions.h"
#include "sim/app/SimCommandLine.h"
#include "sim/testing/LineClient.h"
#include "sim/trade/TradeFront.h"

using namespace talvo::sim;

// --rates takes INSTRUMENT:…; the multiplier comes from its second field and the fee rate from its
// fourth. --exchange-status takes DELAY_MS:EXCHANGE:STATUS[:INSTRUMENT]. Repeating an option
// appends another entry, in the order given.
TEST(AccountOptions, StartingCashRatesAndScheduleAreParsed) {
    SimOptions o;
    std::string error;
    ASSERT_TRUE(parseSimCommandLine(
        {"--starting-cash", "5000", "--rates", "IF2612:200:0.2:0.001", "--exchange-status",
         "1500:SHFE:3", "--exchange-status", "0:DCE:1:m2605"},
        o, error))
        << error;
    EXPECT_DOUBLE_EQ(o.trade.accountSetup.startingCash, 5000);
    EXPECT_DOUBLE_EQ(o.trade.accountSetup.ratesOf("IF2612").multiplier, 200);
    EXPECT_DOUBLE_EQ(o.trade.accountSetup.ratesOf("IF2612").feeRate, 0.001);
    ASSERT_EQ(o.trade.reference.statusSchedule.size(), 2u);
    EXPECT_EQ(o.trade.reference.statusSchedule[0].after, std::chrono::milliseconds(1500));
    EXPECT_EQ(o.trade.reference.statusSchedule[1].instrument, "m2605");
}

TEST(AccountOptions, BadValuesAreRefusedWithAReason) {
    // In turn: negative cash, non-numeric cash, rates with only three numbers, a '|' in the
    // instrument, an over-long exchange id, and a non-numeric delay. Each is refused, and the
    // error text is set.
    for (std::vector<std::string> args : {std::vector<std::string>{"--starting-cash", "-1"},
                                          {"--starting-cash", "abc"},
                                          {"--rates", "IF2612:300:0.1"},
                                          {"--rates", "IF|26:300:0.1:0.1"},
                                          {"--exchange-status", "10:TOOLONGEX:2"},
                                          {"--exchange-status", "x:SHFE:2"}}) {
        SimOptions o;
        std::string error;
        EXPECT_FALSE(parseSimCommandLine(args, o, error)) << args[0] << " " << args[1];
        EXPECT_FALSE(error.empty());
    }
    // The usage text documents both new options.
    EXPECT_NE(std::string(simUsage()).find("--starting-cash"), std::string::npos);
    EXPECT_NE(std::string(simUsage()).find("--exchange-status"), std::string::npos);
}

// parseStatusCommand takes "status EXCHANGE STATUS [INSTRUMENT]". A missing status, a '|' in the
// exchange, or another verb gives an empty result.
TEST(AccountOptions, StatusControlCommand) {
    auto c = parseStatusCommand("status SHFE 3 cu2601");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->exchange, "SHFE");
    EXPECT_EQ(c->status, 3);
    EXPECT_EQ(c->instrument, "cu2601");
    EXPECT_FALSE(parseStatusCommand("status SHFE"));
    EXPECT_FALSE(parseStatusCommand("status SH|FE 3"));
    EXPECT_FALSE(parseStatusCommand("stop SHFE 3"));
}

// SHFE is set to status 5 after 300 ms, with no instrument. A session connected before then
// receives it as a 1006 line, unasked, within the 3 s read.
TEST(ExchangeStatusSchedule, AScheduledChangeIsPushedToOpenSessionsAndAnswered) {
    TradeFrontConfig config;
    config.reference.statusSchedule.push_back({std::chrono::milliseconds(300), "SHFE", 5, ""});
    TradeFront front(config);
    ASSERT_EQ(front.start(), 0) << front.lastError();
    talvo::sim::testing::LineClient client;
    ASSERT_TRUE(client.connect(front.port()));
    auto line = client.readLine(std::chrono::seconds(3));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->rfind("1006|SHFE|5||", 0), 0u) << *line;
    EXPECT_EQ(front.exchangeStatus().status("SHFE"), 5);
    // DCE had no scheduled change and keeps status 2.
    EXPECT_EQ(front.exchangeStatus().status("DCE"), 2);
    // A 1005 query for SHFE with request id 7 is answered with the current status, 5.
    ASSERT_TRUE(client.sendLine("1005|7|SHFE"));
    auto answer = client.readLine(std::chrono::seconds(3));
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, "1005|7|5|SHFE");
}
