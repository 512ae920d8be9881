// talvo-front-sim's bank links (--bank, --banks) and control commands (repeal, notice, bill):
// what they accept, that their errors never repeat a bank password, and what a command does to
// a running front.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/app/AccountServiceOptions.h"
#include "sim/app/SimCommandLine.h"
#include "sim/trade/TradeFront.h"

namespace talvo::sim {
namespace {

// The bank option is ACCOUNT:BANKID:BANKACCOUNT:PASSWORD[:CURRENCY]. The account is zero-padded to
// 12 digits, so "7" becomes "000000000007", and the currency defaults to CNY.
TEST(BankLinkOptions, AcceptedAndRefusedTexts) {
    SimBankLink link;
    std::string error;
    ASSERT_TRUE(parseBankOption("7:B02:6222999:pw7", link, error)) << error;
    EXPECT_EQ(link.account, "000000000007");
    EXPECT_EQ(link.bankID, "B02");
    EXPECT_EQ(link.bankAccount, "6222999");
    EXPECT_EQ(link.bankPassword, "pw7");
    EXPECT_EQ(link.currency, "CNY");
    ASSERT_TRUE(parseBankOption("7:B02:6222999:pw7:USD", link, error));
    EXPECT_EQ(link.currency, "USD");
    // These are refused: a missing password, a bank id that is too long, a '|' in the bank
    // account, an empty password, and a 13-digit account.
    const char* bad[] = {"7:B02:6222999", "7:B0000002:6222999:pw7", "7:B02:62|22:pw7",
                         "7:B02:6222999:", "1234567890123:B02:6222999:pw7"};
    for (const char* text : bad) {
        EXPECT_FALSE(parseBankOption(text, link, error)) << text;
        // Whatever the fault, the error text never contains the password pw7.
        EXPECT_EQ(error.find("pw7"), std::string::npos) << error;
    }
}

TEST(BankLinkOptions, BanksTextAndCommandLine) {
    std::vector<SimBankLink> links;
    std::string error;
    // Comment and blank lines are skipped. Each other line is "bank ACCOUNT BANKID BANKACCOUNT
    // PASSWORD [CURRENCY]". The "f" argument names the source in error messages.
    ASSERT_TRUE(parseBanksText("# links\n\nbank 5 B01 62225 pw5 HKD\nbank 6 B01 62226 pw6\n", "f",
                               links, error))
        << error;
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].currency, "HKD");
    EXPECT_EQ(links[1].account, "000000000006");
    // A line with only three values after "bank" is refused. The error gives the source name, the
    // line number and the expected form.
    EXPECT_FALSE(parseBanksText("bank 5 B01 62225\n", "f", links, error));
    EXPECT_EQ(error, "f:1: want \"bank ACCOUNT BANKID BANKACCOUNT PASSWORD [CURRENCY]\"");

    SimOptions options;
    // --bank adds one link, padded the same way; --equity-mode, --bill-text and --control fill the
    // service options.
    ASSERT_TRUE(parseSimCommandLine({"--bank", "9:B09:6222009:pw9", "--equity-mode", "2",
                                     "--bill-text", "short bill", "--control"},
                                    options, error))
        << error;
    ASSERT_EQ(options.trade.services.bankLinks.size(), 1u);
    EXPECT_EQ(options.trade.services.bankLinks[0].account, "000000000009");
    EXPECT_EQ(options.trade.services.equityMode, 2);
    EXPECT_EQ(options.trade.services.billText, "short bill");
    EXPECT_TRUE(options.control);
    // A '|' in the bill text is refused.
    EXPECT_FALSE(parseSimCommandLine({"--bill-text", "a|b"}, options, error));
}

TEST(ControlCommands, ActOnTheRunningFront) {
    // A front that was never started has no sessions, so a notice reaches 0 of them.
    TradeFront front;
    EXPECT_EQ(runControlCommand(front, "repeal 3"), "no repealable futures-to-bank transfer 3");
    // A repeal without a serial gets the usage line back.
    EXPECT_EQ(runControlCommand(front, "repeal"), "usage: repeal SERIAL");
    EXPECT_EQ(runControlCommand(front, "notice 2 Halt trading stops at 14:00"),
              "notice sent to 0 sessions");
    auto notices = front.services().notices();
    // The new notice is second, after the one the front already holds. Its first word after the
    // number is the title and the rest is the message.
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[1].title, "Halt");
    EXPECT_EQ(notices[1].message, "trading stops at 14:00");
    EXPECT_EQ(runControlCommand(front, "bill all|settled"), "bill set");
    // The '|' in the command text comes back from bill() as a space.
    EXPECT_EQ(front.services().bill("000000000123", ""), "all settled");
    EXPECT_EQ(runControlCommand(front, "fly"), "unknown command 'fly'");
    // An empty command gets an empty reply.
    EXPECT_EQ(runControlCommand(front, ""), "");
}

}  // namespace
}  // namespace talvo::sim
