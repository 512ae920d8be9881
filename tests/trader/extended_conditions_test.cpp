// Extended condition orders of CTALVOTraderApiEx: the seven request lines, their length and
// field checks (answered as 1329), the order rate that every one but ReqArbitrage obeys, and
// the refusal of separators in accounts and instruments.
#include <functional>
#include <vector>

#include "QuoteConditionSpi.h"

using namespace std::chrono_literals;

namespace {

using talvo::test::QuoteConditionFixture;

// Zero-fills a request record of any extended type, then sets account "777", the request ID and
// the local order ID. Every case starts from it, so unset numbers are 0 and unset texts are empty.
// The defaults 11 and 22 show up in the expected lines, and the account goes out padded to twelve
// digits as "000000000777".
template <class R>
R base(long request = 11, long local = 22) {
    R r;
    std::memset(&r, 0, sizeof r);
    std::strcpy(r.accountID, "777");
    r.lRequestID = request;
    r.localOrderID = local;
    return r;
}

class ExtendedTest : public QuoteConditionFixture {};

// One mark is taken after login. Each sentAfter(mark, code) then picks the line with that code
// sent after the mark, so the seven requests can be checked one after another. Doubles go out with
// four decimals (44.5 as "44.5000", 6.25 as "6.2500"), while integers go out plain.
TEST_F(ExtendedTest, RequestLinesByteForByte) {
    loginQ();
    auto mark = front_->received().mark();

    auto ptm = base<TALVOPricesTriggerModifyField>();
    ptm.extZphOrderID = 33;
    ptm.reservedDouble1 = 44.5;
    ptm.reservedInt1 = 55;
    std::strcpy(ptm.validate, "ANYTHING");
    ASSERT_EQ(api_->ReqPricesTriggerModify(&ptm), 0);
    // The validate text "ANYTHING" is set, yet it does not appear anywhere in the expected 1331
    // line.
    EXPECT_EQ(sentAfter(mark, 1331), "1331|000000000777|11|22|33|44.5000|55");

    auto mt = base<TALVOMatchTriggerField>();
    std::strcpy(mt.instrumentID, "rb1601");
    std::strcpy(mt.trigInstrumentID, "rb1605");
    mt.reservedDouble1 = 1.5;
    mt.reservedLong1 = 2;
    mt.reservedInt1 = 3;
    mt.reservedShort1 = 4;
    mt.reservedInt2 = 5;
    mt.reservedDouble2 = 6.25;
    mt.reservedLong2 = 7;
    mt.reservedInt3 = 8;
    mt.reservedShort2 = 9;
    mt.reservedInt4 = 10;
    mt.reservedInt5 = 11;
    ASSERT_EQ(api_->ReqMatchTrigger(&mt), 0);
    // The request and local order IDs (11, 22) come after the two instruments and the first
    // double, not right after the account. The closing "|0|-1" comes from no member set here.
    EXPECT_EQ(sentAfter(mark, 1322),
              "1322|000000000777|rb1601|rb1605|1.5000|11|22|2|3|4|5|6.2500|7|8|9|10|11|0|-1");

    auto mtm = base<TALVOMatchTriggerModifyField>();
    mtm.extZphOrderID = 33;
    std::strcpy(mtm.trigInstrumentID, "rb1605");
    mtm.reservedDouble1 = 1.5;
    mtm.reservedLong1 = 2;
    mtm.reservedShort1 = 3;
    mtm.reservedInt1 = 4;
    ASSERT_EQ(api_->ReqMatchTriggerModify(&mtm), 0);
    // Unlike 1331, the IDs are followed by the trigger instrument, and only then by extZphOrderID
    // 33.
    EXPECT_EQ(sentAfter(mark, 1332), "1332|000000000777|11|22|rb1605|33|1.5000|2|3|4");

    auto pl = base<TALVOProfitLossField>();
    std::strcpy(pl.instrumentID, "rb1601");
    std::strcpy(pl.validate, "20160101");
    pl.reservedDouble1 = 1;
    pl.reservedLong1 = 2;
    pl.reservedInt1 = 3;
    pl.reservedShort1 = 4;
    pl.reservedInt2 = 5;
    pl.reservedDouble2 = 6;
    pl.reservedDouble3 = 7;
    pl.reservedInt3 = 8;
    pl.reservedInt4 = 9;
    pl.reservedDouble4 = 10;
    pl.reservedDouble5 = 11;
    pl.reservedInt5 = 12;
    pl.reservedInt6 = 13;
    ASSERT_EQ(api_->ReqProfitLoss(&pl), 0);
    // validate "20160101" goes before instrumentID. Whole numbers stored in doubles (1, 6, 7, 10,
    // 11) still go out as "1.0000" and so on.
    EXPECT_EQ(sentAfter(mark, 1323),
              "1323|000000000777|20160101|rb1601|11|22|1.0000|2|3|4|5|6.0000|7.0000|8|9|10.0000|"
              "11.0000|12|13|0|-1");

    auto plm = base<TALVOProfitLossModifyField>();
    plm.extZphOrderID = 33;
    plm.reservedDouble1 = 1;
    plm.reservedDouble2 = 2;
    plm.reservedInt1 = 3;
    plm.reservedDouble3 = 4;
    plm.reservedDouble4 = 5;
    plm.reservedInt2 = 6;
    ASSERT_EQ(api_->ReqProfitLossModify(&plm), 0);
    EXPECT_EQ(sentAfter(mark, 1333), "1333|000000000777|11|22|33|1.0000|2.0000|3|4.0000|5.0000|6");

    auto ar = base<TALVOArbitrageField>();
    std::strcpy(ar.instrumentID, "SP rb1601&rb1605");
    std::strcpy(ar.reservedText1, "LEG2");
    std::strcpy(ar.reservedText2, "T2");
    ar.reservedDouble1 = 1;
    ar.reservedLong1 = 2;
    ar.reservedInt1 = 3;
    ar.reservedShort1 = 4;
    ar.reservedInt2 = 5;
    ar.reservedDouble2 = 6;
    ar.reservedLong2 = 7;
    ar.reservedInt3 = 8;
    ar.reservedShort2 = 9;
    ar.reservedInt4 = 10;
    ar.reservedDouble3 = 11;
    ar.reservedInt5 = 12;
    ar.reservedInt6 = 13;
    ar.reservedDouble4 = 14;
    ar.reservedInt7 = 15;
    ASSERT_EQ(api_->ReqArbitrage(&ar), 0);
    // The fields do not follow declaration order. Local order ID 22 sits right after the second
    // text, reservedShort1 (4) precedes reservedInt1 (3), reservedInt7 (15) precedes reservedInt5
    // (12), and reservedText2 "T2" ends the line.
    EXPECT_EQ(sentAfter(mark, 1324),
              "1324|000000000777|SP rb1601&rb1605|LEG2|22|2|1.0000|4|3|5|6.0000|7|8|9|10|11.0000|"
              "15|12|13|14.0000|11|T2");

    auto am = base<TALVOArbitrageModifyField>();
    am.extZphOrderID = 33;
    am.reservedDouble1 = 1;
    am.reservedDouble2 = 2;
    am.reservedDouble3 = 3;
    am.reservedInt1 = 4;
    am.reservedInt2 = 5;
    am.reservedDouble4 = 6;
    ASSERT_EQ(api_->ReqArbitrageModify(&am), 0);
    // Here the local order ID 22 comes before the request ID 11, the reverse of the 1331–1333
    // lines.
    EXPECT_EQ(sentAfter(mark, 1334), "1334|000000000777|22|11|33|1.0000|2.0000|3.0000|4|5|6.0000");
}

// Only start() is called, with no login, and ReqArbitrage still returns 0 and sends its line. The
// texts filled without a terminator are cut when sent: instrumentID to 63 characters and
// reservedText2 to 15. The empty reservedText1 leaves the "||" before 22.
TEST_F(ExtendedTest, SentWithoutLoginAndTextsCutToTheirWidth) {
    start();
    auto mark = front_->received().mark();
    auto ar = base<TALVOArbitrageField>();
    std::memset(ar.instrumentID, 'I', sizeof ar.instrumentID);  // no terminator
    std::memset(ar.reservedText2, 'T', sizeof ar.reservedText2);
    ASSERT_EQ(api_->ReqArbitrage(&ar), 0);
    auto line = sentAfter(mark, 1324);
    // A match at position 0 means the line begins with the expected prefix.
    EXPECT_EQ(line.rfind("1324|000000000777|" + std::string(63, 'I') + "||22|", 0), 0u) << line;
    // The last 16 characters are one separator and the 15 kept 'T's.
    EXPECT_EQ(line.substr(line.size() - 16), "|" + std::string(15, 'T'));
}

// An over-long text returns -2 and raises no callback. A separator returns -3 and answers through
// OnRspExtInsertOrder. With 64 'V's validate fails the length check; with 63 it passes, so the "|"
// in instrumentID gives -3. ReqMatchTrigger carries both faults and gets -2, showing the length
// check runs first.
TEST_F(ExtendedTest, LengthChecksComeBeforeFieldChecks) {
    loginQ();
    auto pl = base<TALVOProfitLossField>();
    std::memset(pl.validate, 'V', 64);
    EXPECT_EQ(api_->ReqProfitLoss(&pl), -2);
    pl = base<TALVOProfitLossField>();
    std::memset(pl.validate, 'V', 63);
    std::strcpy(pl.instrumentID, "rb|1601");
    EXPECT_EQ(api_->ReqProfitLoss(&pl), -3);
    auto ptm = base<TALVOPricesTriggerModifyField>();
    std::memset(ptm.validate, 'V', 13);
    EXPECT_EQ(api_->ReqPricesTriggerModify(&ptm), -2);
    auto mt = base<TALVOMatchTriggerField>();
    std::memset(mt.trigInstrumentID, 'T', 64);
    std::strcpy(mt.instrumentID, "a|b");
    EXPECT_EQ(api_->ReqMatchTrigger(&mt), -2);
    auto mtm = base<TALVOMatchTriggerModifyField>();
    std::memset(mtm.trigInstrumentID, 'T', 64);
    EXPECT_EQ(api_->ReqMatchTriggerModify(&mtm), -2);
    // Only the -3 above raised a callback.
    auto e = next("OnRspExtInsertOrder", 0);
    // The refusal reports sessionID=77 and the padded account. It gives localOrderID=-1 even
    // though base set 22.
    EXPECT_NE(e.find("nErrorID=-3 requestID=11 sessionID=77 accountID=000000000777 localOrderID=-1 "
                     "zphOrderID=-1 "
                     "errorMsg=instrumentID contains"),
              std::string::npos)
        << e;
    // The pause gives any late callback time to arrive, so the count of 3 proves no -2 produced
    // one.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(qspi_.count(), 3u);  // connected, logged in, one answer
}

// Each operation refuses a separator in its account and instrument texts, naming the member.
TEST_F(ExtendedTest, SeparatorsInAccountsAndInstrumentsAreRefused) {
    // Each case builds its own request in a lambda, and member is the name the error text must
    // contain. The separators tried are '|', "\r\n", '\n' and '\r', in account, instrument,
    // trigger-instrument and validate texts.
    loginQ();
    struct Case {
        const char* member;
        std::function<int(CTALVOTraderApiEx*)> call;
    };
    std::vector<Case> cases = {
        {"accountID",
         [](CTALVOTraderApiEx* a) {
             auto r = base<TALVOPricesTriggerModifyField>();
             std::strcpy(r.accountID, "7|7");
             return a->ReqPricesTriggerModify(&r);
         }},
        {"accountID",
         [](CTALVOTraderApiEx* a) {
             auto r = base<TALVOProfitLossModifyField>();
             std::strcpy(r.accountID, "7\r\n");
             return a->ReqProfitLossModify(&r);
         }},
        {"accountID",
         [](CTALVOTraderApiEx* a) {
             auto r = base<TALVOArbitrageModifyField>();
             std::strcpy(r.accountID, "7\n7");
             return a->ReqArbitrageModify(&r);
         }},
        {"instrumentID",
         [](CTALVOTraderApiEx* a) {
             auto r = base<TALVOArbitrageField>();
             std::strcpy(r.instrumentID, "SP rb1601|rb1605");
             return a->ReqArbitrage(&r);
         }},
        {"reservedText1",
         [](CTALVOTraderApiEx* a) {
             auto r = base<TALVOArbitrageField>();
             std::strcpy(r.reservedText1, "rb1605\r\n1021");
             return a->ReqArbitrage(&r);
         }},
        {"trigInstrumentID",
         [](CTALVOTraderApiEx* a) {
             auto r = base<TALVOMatchTriggerField>();
             std::strcpy(r.instrumentID, "rb1601");
             std::strcpy(r.trigInstrumentID, "rb\n1605");
             return a->ReqMatchTrigger(&r);
         }},
        {"trigInstrumentID",
         [](CTALVOTraderApiEx* a) {
             auto r = base<TALVOMatchTriggerModifyField>();
             std::strcpy(r.trigInstrumentID, "rb|1605");
             return a->ReqMatchTriggerModify(&r);
         }},
        {"validate",
         [](CTALVOTraderApiEx* a) {
             auto r = base<TALVOProfitLossField>();
             std::strcpy(r.validate, "2016\r0101");
             return a->ReqProfitLoss(&r);
         }},
    };
    auto mark = front_->received().mark();
    for (const auto& c : cases) {
        // Taking the count before each call makes next() return this case's callback rather than
        // an earlier one.
        size_t from = qspi_.count();
        EXPECT_EQ(c.call(api_), -3) << c.member;
        auto e = next("OnRspExtInsertOrder", from);
        EXPECT_NE(
            e.find(std::string("localOrderID=-1 zphOrderID=-1 errorMsg=") + c.member + " contains"),
            std::string::npos)
            << e;
    }
    // After every case is refused, none of the seven request codes may reach the front since the
    // mark.
    for (int code : {1322, 1323, 1324, 1331, 1332, 1333, 1334}) {
        EXPECT_FALSE(front_->received().waitForCode(code, 10ms, mark)) << code;
    }
}

// The front's version answer allows one order per 60000000 µs window, so a second rated request
// soon after the first is refused with -12.
class ExtendedRateTest : public QuoteConditionFixture {
  protected:
    talvo::sim::TradeFrontConfig frontConfig() override {
        talvo::sim::TradeFrontConfig c;
        c.versionAnswer.orderCountLimit = 1;
        c.versionAnswer.orderWindowUs = 60000000;
        return c;
    }
};

// The first ReqProfitLossModify passes and the second, with IDs 12 and 23, gets -12. This answer
// shows sessionID=-1, the unpadded account "777" and localOrderID=23, unlike the -3 refusals.
// Three arbitrage requests all return 0, and the modify and match requests after them are still
// refused.
TEST_F(ExtendedRateTest, ArbitrageIgnoresTheOrderRate) {
    loginQ();
    auto plm = base<TALVOProfitLossModifyField>();
    ASSERT_EQ(api_->ReqProfitLossModify(&plm), 0);
    plm = base<TALVOProfitLossModifyField>(12, 23);
    EXPECT_EQ(api_->ReqProfitLossModify(&plm), -12);
    auto e = next("OnRspExtInsertOrder", 0);
    EXPECT_NE(
        e.find(
            "nErrorID=-12 requestID=12 sessionID=-1 accountID=777 localOrderID=23 zphOrderID=-1 "),
        std::string::npos)
        << e;
    EXPECT_NE(e.find(" instrumentID="), std::string::npos);
    auto mark = front_->received().mark();
    for (int i = 0; i < 3; ++i) {
        auto ar = base<TALVOArbitrageField>();
        std::strcpy(ar.instrumentID, "SP rb1601&rb1605");
        EXPECT_EQ(api_->ReqArbitrage(&ar), 0);
    }
    EXPECT_TRUE(front_->received().waitForCode(1324, 1s, mark));
    auto am = base<TALVOArbitrageModifyField>();
    EXPECT_EQ(api_->ReqArbitrageModify(&am), -12);
    auto mt = base<TALVOMatchTriggerField>();
    EXPECT_EQ(api_->ReqMatchTrigger(&mt), -12);
}

}  // namespace
