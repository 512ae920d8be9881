// Market-maker quotes: the 1121 and 1122 request lines, the local checks in their order, the
// answers and the returns 121-124 with their topic numbers.
#include <filesystem>

#include "QuoteConditionSpi.h"

using namespace std::chrono_literals;

namespace {

using talvo::test::QuoteConditionFixture;

// Every member gets its own value so that each one's place in the 1121 line can be told apart. The
// memset zeroes the record first, which terminates the texts and leaves members that are not set
// at zero. The short account "88" makes the padding to twelve digits visible.
TALVOQuoteInsertField sampleQuote() {
    TALVOQuoteInsertField q;
    std::memset(&q, 0, sizeof q);
    std::strcpy(q.accountID, "88");
    q.lRequestID = 21;
    q.localOrderID = 22;
    q.insertType = 3;
    std::strcpy(q.instrumentID, "m1601");
    std::strcpy(q.quoteID, "Q123");
    q.instrumentType = 5;
    q.bOrderAmount = 6;
    q.sOrderAmount = 7;
    q.bInsertPrice = 8.5;
    q.sInsertPrice = 9.25;
    q.bOpenCloseType = 10;
    q.sOpenCloseType = 11;
    q.bSpeculator = 12;
    q.sSpeculator = 13;
    q.stayTime = 14;
    std::strcpy(q.customCategory, "CC");
    return q;
}

// The memset leaves localOrderID and zphOrderID at 0. The first cancel test shows that this pair,
// with OrderSysID set, is still sent. The cases that change these numbers start from this record.
TALVOCancelOrderField sampleQuoteCancel() {
    TALVOCancelOrderField c;
    std::memset(&c, 0, sizeof c);
    std::strcpy(c.accountID, "12345");
    std::strcpy(c.instrumentID, "IF1601");
    c.lRequestID = 77;
    c.sessionID = 5;
    std::strcpy(c.exchangeID, "CFFEX");
    std::strcpy(c.OrderSysID, "SYS123");
    return c;
}

class QuoteTest : public QuoteConditionFixture {};

TEST_F(QuoteTest, QuoteLineByteForByte) {
    loginQ();
    // The mark limits sentAfter to lines the front received after login, so the login line cannot
    // be matched as the quote.
    auto mark = front_->received().mark();
    auto q = sampleQuote();
    // The expected line keeps the request's member order. The account is padded with leading zeros
    // to twelve digits (88 becomes 000000000088) and the prices are written with four decimals
    // (8.5 becomes 8.5000, 9.25 becomes 9.2500).
    ASSERT_EQ(api_->ReqQuoteInsert(&q), 0);
    EXPECT_EQ(sentAfter(mark, 1121),
              "1121|000000000088|21|22|3|m1601|Q123|5|6|7|8.5000|9.2500|10|11|12|13|14|CC");
    EXPECT_STREQ(q.accountID, "000000000088");  // normalised in the caller's record
}

// Each case changes one member of a fresh sample quote, then checks the return code and, where
// given, a piece of the OnRspQuoteInsert text. Texts that are too long give -2 with a callback
// only for the account. A bar, CR or LF gives -3 with a callback naming the member.
TEST_F(QuoteTest, InsertChecksInTheirOrder) {
    loginQ();
    struct Case {
        const char* what;
        void (*change)(TALVOQuoteInsertField&);
        int result;
        const char* callback;  // empty: no callback
    } cases[] = {
        {"long account", [](TALVOQuoteInsertField& q) { std::memset(q.accountID, '1', 13); }, -2,
         "nErrorID=-2 requestID=21 sessionID=77 accountID=111111111111 localOrderID=-1"},
        {"long instrument", [](TALVOQuoteInsertField& q) { std::memset(q.instrumentID, 'X', 64); },
         -2, ""},
        {"long quoteID beats a bar",
         [](TALVOQuoteInsertField& q) {
             // A quoteID that is too long is combined with a bar in instrumentID. The result is -2
             // with no callback, which shows that the length checks run before any separator
             // check.
             std::memset(q.quoteID, 'Q', 33);
             std::strcpy(q.instrumentID, "m|1");
         },
         -2, ""},
        {"long category", [](TALVOQuoteInsertField& q) { std::memset(q.customCategory, 'C', 32); },
         -2, ""},
        {"bar in account", [](TALVOQuoteInsertField& q) { std::strcpy(q.accountID, "1|2"); }, -3,
         "nErrorID=-3 requestID=21 sessionID=77 accountID= localOrderID=22 zphOrderID=-1 "
         "errorMsg=accountID contains"},
        {"bar in instrument", [](TALVOQuoteInsertField& q) { std::strcpy(q.instrumentID, "m|1"); },
         -3,
         "nErrorID=-3 requestID=21 sessionID=77 accountID=000000000088 localOrderID=22 "
         "zphOrderID=-1 errorMsg=instrumentID"},
        {"bar in quoteID", [](TALVOQuoteInsertField& q) { std::strcpy(q.quoteID, "Q|1"); }, -3,
         "errorMsg=quoteID contains"},
        {"bar in category", [](TALVOQuoteInsertField& q) { std::strcpy(q.customCategory, "C|C"); },
         -3, "errorMsg=customCategory contains"},
        {"CR in category", [](TALVOQuoteInsertField& q) { std::strcpy(q.customCategory, "C\rC"); },
         -3, "errorMsg=customCategory contains"},
        {"LF in category", [](TALVOQuoteInsertField& q) { std::strcpy(q.customCategory, "C\nC"); },
         -3, "errorMsg=customCategory contains"},
        {"LF in quoteID", [](TALVOQuoteInsertField& q) { std::strcpy(q.quoteID, "Q\n1121"); }, -3,
         "errorMsg=quoteID contains"},
    };
    // The mark is taken once before all cases, so the final check covers every refused quote: none
    // of them may reach the front as a 1121 line.
    auto mark = front_->received().mark();
    for (const auto& c : cases) {
        // Callbacks are searched only from this index, so a callback left by an earlier case
        // cannot satisfy this one.
        size_t from = qspi_.count();
        auto q = sampleQuote();
        c.change(q);
        EXPECT_EQ(api_->ReqQuoteInsert(&q), c.result) << c.what;
        // The "long account" case expects accountID=111111111111, twelve of the thirteen
        // characters written. A bar in the account echoes an empty accountID, while the other bar
        // cases echo the padded account.
        if (c.callback[0] != '\0') {
            auto e = next("OnRspQuoteInsert", from);
            EXPECT_NE(e.find(c.callback), std::string::npos) << c.what << ": " << e;
        } else {
            // Cases with no callback wait 100 ms and expect nothing, so the result is decided by a
            // timeout rather than by a match.
            EXPECT_TRUE(next("OnRspQuoteInsert", from, 100ms).empty()) << c.what;
        }
    }
    // The quote request's instrument is echoed for a bar in quoteID or customCategory.
    EXPECT_TRUE(front_->received().waitForCode(1121, 100ms, mark) == std::nullopt);
}

// The bar is put in customCategory. The callback text lists the answer record's members first,
// then the error record's. The instrument shows up only in the error part.
TEST_F(QuoteTest, BarInQuoteIdEchoesTheInstrument) {
    loginQ();
    auto q = sampleQuote();
    std::strcpy(q.customCategory, "a|b");
    EXPECT_EQ(api_->ReqQuoteInsert(&q), -3);
    // Searching from index 0 is enough here, because login produces no OnRspQuoteInsert.
    auto e = next("OnRspQuoteInsert", 0);
    EXPECT_NE(e.find("instrumentID=m1601"), std::string::npos) << e;
    // The answer record of an error line stays all zero.
    EXPECT_NE(
        e.find(
            "OnRspQuoteInsert localOrderID=0 zphOrderID=0 lRequestID=0 fee=0 margin=0 orderTime= "
            "orderStatus=0 "
            "customCategory= instrumentID= accountID= quoteID= sessionID=0 clientID= nErrorID=-3"),
        std::string::npos)
        << e;
}

// start() connects without logging in. A separator in quoteID still gives -3, so the field checks
// come before the login check. Only a quote that is otherwise valid reaches -31.
TEST_F(QuoteTest, NotLoggedInComesAfterTheFieldChecks) {
    start();
    auto q = sampleQuote();
    std::strcpy(q.quoteID, "Q|1");
    EXPECT_EQ(api_->ReqQuoteInsert(&q), -3);
    ASSERT_NE(next("OnRspQuoteInsert", 0).find("nErrorID=-3"), std::string::npos);
    q = sampleQuote();
    size_t from = qspi_.count();
    // Not being logged in reports sessionID=-1 and errorMsg "Not login", with the account already
    // padded to twelve digits.
    EXPECT_EQ(api_->ReqQuoteInsert(&q), -31);
    auto e = next("OnRspQuoteInsert", from);
    EXPECT_NE(e.find("nErrorID=-31 requestID=21 sessionID=-1 accountID=000000000088 "
                     "localOrderID=22 zphOrderID=-1 errorMsg=Not login "
                     "instrumentID=m1601"),
              std::string::npos)
        << e;
    // The cancel request gets the same treatment: -31 and an OnRspQuoteCancel callback.
    auto c = sampleQuoteCancel();
    from = qspi_.count();
    c.localOrderID = -1;  // not logged in is reported before the order numbers are looked at
    EXPECT_EQ(api_->ReqQuoteCancel(&c), -31);
    EXPECT_FALSE(next("OnRspQuoteCancel", from).empty());
}

TEST_F(QuoteTest, CancelLinesAndUnidentifiedQuote) {
    loginQ();
    auto mark = front_->received().mark();
    auto c = sampleQuoteCancel();  // local 0, counter 0: sent
    ASSERT_EQ(api_->ReqQuoteCancel(&c), 0);
    EXPECT_EQ(sentAfter(mark, 1122), "1122|000000012345|0|0|IF1601|77|5|CFFEX|SYS123");

    c = sampleQuoteCancel();
    // With localOrderID -1, zphOrderID 0 and an empty OrderSysID, nothing identifies the quote.
    // The result is -52, and the callback reports sessionID 77 rather than the request's 5.
    c.localOrderID = -1;
    std::strcpy(c.OrderSysID, "");
    EXPECT_EQ(api_->ReqQuoteCancel(&c), -52);
    auto e = next("OnRspQuoteCancel", 0);
    EXPECT_NE(e.find("nErrorID=-52 requestID=77 sessionID=77 accountID=000000012345 "
                     "localOrderID=-1 zphOrderID=0 "),
              std::string::npos)
        << e;
    // A counter number alone identifies the quote.
    c = sampleQuoteCancel();
    c.localOrderID = -1;
    // A counter number of 9 with localOrderID -1 is enough for the line to be sent.
    c.zphOrderID = 9;
    mark = front_->received().mark();
    ASSERT_EQ(api_->ReqQuoteCancel(&c), 0);
    EXPECT_EQ(sentAfter(mark, 1122), "1122|000000012345|9|-1|IF1601|77|5|CFFEX|SYS123");
}

// Each of the four text members of a cancel gets "A|B" in turn, and each must give -3 with an
// errorMsg naming that member.
TEST_F(QuoteTest, CancelRefusesSeparatorsInEveryText) {
    loginQ();
    const char* members[] = {"accountID", "instrumentID", "exchangeID", "OrderSysID"};
    for (const char* member : members) {
        auto c = sampleQuoteCancel();
        // The buffer is chosen by the member's name, so the same string serves as the expected
        // errorMsg text.
        char* text = std::strcmp(member, "accountID") == 0      ? c.accountID
                     : std::strcmp(member, "instrumentID") == 0 ? c.instrumentID
                     : std::strcmp(member, "exchangeID") == 0   ? c.exchangeID
                                                                : c.OrderSysID;
        std::strcpy(text, "A|B");
        size_t from = qspi_.count();
        EXPECT_EQ(api_->ReqQuoteCancel(&c), -3) << member;
        auto e = next("OnRspQuoteCancel", from);
        EXPECT_NE(e.find(std::string("errorMsg=") + member + " contains"), std::string::npos) << e;
    }
    auto c = sampleQuoteCancel();
    // Filling all 64 characters of instrumentID leaves it without a terminator, which gives the -2
    // length refusal instead of -3.
    std::memset(c.instrumentID, 'I', 64);
    EXPECT_EQ(api_->ReqQuoteCancel(&c), -2);
}

class QuoteRateTest : public QuoteConditionFixture {
  protected:
    talvo::sim::TradeFrontConfig frontConfig() override {
        talvo::sim::TradeFrontConfig c;
        // The front allows one order per window. The window is 60000000 µs, which is 60 s.
        c.versionAnswer.orderCountLimit = 1;
        c.versionAnswer.orderWindowUs = 60000000;  // outlasts the test
        return c;
    }
};

TEST_F(QuoteRateTest, QuotesAndCancelsCountAsOrders) {
    loginQ();
    auto q = sampleQuote();
    // The first quote uses the single allowed order, so the second is refused with -12.
    ASSERT_EQ(api_->ReqQuoteInsert(&q), 0);
    q = sampleQuote();
    EXPECT_EQ(api_->ReqQuoteInsert(&q), -12);
    EXPECT_STREQ(q.accountID, "88");  // refused before normalisation
    auto e = next("OnRspQuoteInsert", 0);
    // The rate refusal reports sessionID=-1 and echoes the account unpadded as "88", in line with
    // the caller's record being left as it was.
    EXPECT_NE(
        e.find(
            "nErrorID=-12 requestID=21 sessionID=-1 accountID=88 localOrderID=22 zphOrderID=-1 "),
        std::string::npos)
        << e;
    EXPECT_NE(e.find("instrumentID=m1601"), std::string::npos) << e;
    auto c = sampleQuoteCancel();
    // Giving the cancel a counter number means only the rate count can refuse it. Its -12 shows
    // that quotes and cancels draw on the same order count.
    c.zphOrderID = 4;
    EXPECT_EQ(api_->ReqQuoteCancel(&c), -12);
    e = next("OnRspQuoteCancel", 0);
    EXPECT_NE(
        e.find(
            "nErrorID=-12 requestID=77 sessionID=-1 accountID=12345 localOrderID=0 zphOrderID=4 "),
        std::string::npos)
        << e;
}

// --- the front's lines ---

class QuoteAnswerTest : public QuoteConditionFixture {
  protected:
    // mkdtemp replaces the X's with a unique name, so every test gets its own flow directory.
    // flowPath hands that directory to the API.
    QuoteAnswerTest() {
        char pattern[] = "/tmp/talvo-quotes-XXXXXX";
        dir_ = ::mkdtemp(pattern);
    }
    // The directory and every flow file the API wrote into it are removed after each test.
    ~QuoteAnswerTest() override { std::filesystem::remove_all(dir_); }
    const char* flowPath() override { return dir_.c_str(); }
    // Reads the topic number stored under the account 000000000088 in this test's flow directory.
    // It reads -1 when no file exists.
    int topic() { return talvo::test::storedFlowTopic(dir_, "000000000088"); }
    // Every callback before this one has returned, and with it its topic write.
    void settle() {
        size_t from = qspi_.count();
        // A 124 return records no topic, as the last test shows, so waiting for its callback
        // cannot change what topic() reads.
        inject("124|x");
        ASSERT_FALSE(next("OnRtnErrQuoteCancel accountID=x", from).empty());
    }

    std::string dir_;
};

// Answers are decoded in their own order, not the request's: localOrderID, zphOrderID, lRequestID,
// fee, margin, orderTime, orderStatus, customCategory, instrumentID, accountID, quoteID,
// sessionID, clientID. A successful answer prints err=null.
TEST_F(QuoteAnswerTest, AnswersDecodeTheirOwnFieldOrder) {
    loginQ();
    inject("1121|22|9001|21|1.5|200.25|09:30:00|1|CC|m1601|000000000088|Q123|77|CLI");
    EXPECT_EQ(next("OnRspQuoteInsert", 0),
              "OnRspQuoteInsert localOrderID=22 zphOrderID=9001 lRequestID=21 fee=1.5 "
              "margin=200.25 orderTime=09:30:00 "
              "orderStatus=1 customCategory=CC instrumentID=m1601 accountID=000000000088 "
              "quoteID=Q123 sessionID=77 clientID=CLI "
              "err=null");
    // The 1122 answer has no fee, margin or orderTime fields, so these stay 0 and empty in the
    // callback.
    inject("1122|22|9001|21|4|CC|m1601|000000000088|Q123|77|CLI");
    EXPECT_EQ(next("OnRspQuoteCancel", 0),
              "OnRspQuoteCancel localOrderID=22 zphOrderID=9001 lRequestID=21 fee=0 margin=0 "
              "orderTime= orderStatus=4 "
              "customCategory=CC instrumentID=m1601 accountID=000000000088 quoteID=Q123 "
              "sessionID=77 clientID=CLI err=null");
    size_t from = qspi_.count();
    // This line is read as an error: requestID, sessionID, accountID, nErrorID, localOrderID,
    // zphOrderID, errorMsg, instrumentID. The answer record in the callback stays all zero.
    inject("1122|21|77|000000000088|-204|22|9001|unknown quote|m1601|err");
    EXPECT_EQ(next("OnRspQuoteCancel", from),
              "OnRspQuoteCancel localOrderID=0 zphOrderID=0 lRequestID=0 fee=0 margin=0 orderTime= "
              "orderStatus=0 customCategory= "
              "instrumentID= accountID= quoteID= sessionID=0 clientID= nErrorID=-204 requestID=21 "
              "sessionID=77 "
              "accountID=000000000088 localOrderID=22 zphOrderID=9001 errorMsg=unknown quote "
              "instrumentID=m1601");
    from = qspi_.count();
    inject("1121|22|9001");  // ends early: one callback with what it holds
    // Members after the point where the line ends keep their zero value, so lRequestID reads 0.
    EXPECT_NE(next("OnRspQuoteInsert", from).find("localOrderID=22 zphOrderID=9001 lRequestID=0 "),
              std::string::npos);
}

TEST_F(QuoteAnswerTest, ReturnsDecodeAndRecordTheirTopic) {
    loginQ();
    // The last field, 41, is the topic number. It is stored for the account once the callback has
    // returned, and settle waits for that. The "IGNORED" field does not appear in the callback
    // text.
    inject(
        "121|DCE|CLI|SYS1|m1601|22|SEAT|10|11|12|6|7|8.5|9.25|9001|1|000000000088|5|093000|"
        "IGNORED|TELLER|77|Q123|ok|CC|41");
    EXPECT_EQ(next("OnRtnQuoteInsert", 0),
              "OnRtnQuoteInsert exchangeID=DCE clientID=CLI orderSysID=SYS1 instrumentID=m1601 "
              "localOrderID=22 seatCode=SEAT "
              "bOpenCloseType=10 sOpenCloseType=11 speculator=12 bOrderAmount=6 sOrderAmount=7 "
              "bInsertPrice=8.5 sInsertPrice=9.25 zphOrderID=9001 accountID=000000000088 "
              "instrumentType=5 "
              "suspendTime=093000 entrusTeller=TELLER orderStatus=1 sessionID=77 quoteID=Q123 "
              "errorMsg=ok customCategory=CC");
    settle();
    EXPECT_EQ(topic(), 41);

    // The cancellation return ends with topic 42, which replaces the stored 41.
    inject(
        "122|DCE|SYS1|m1601|000000000088|77|22|10|11|12|9001|4|3|0.5|1.5|SEAT|CLI|TELLER|2|"
        "09:31:00|Q123|CC|42");
    EXPECT_EQ(next("OnRtnQuoteCancel", 0),
              "OnRtnQuoteCancel exchangeID=DCE orderSysID=SYS1 instrumentID=m1601 "
              "accountID=000000000088 sessionID=77 "
              "localOrderID=22 bOpenCloseType=10 sOpenCloseType=11 speculator=12 zphOrderID=9001 "
              "orderStatus=4 cancelAmount=3 fee=0.5 margin=1.5 "
              "seatCode=SEAT clientID=CLI entrusTeller=TELLER buySellType=2 canceledTime=09:31:00 "
              "quoteID=Q123 customCategory=CC");
    settle();
    EXPECT_EQ(topic(), 42);

    // The trade return ends with topic 43. Some members appear only in the record, not in the
    // printed text, and lastMatch checks those.
    inject(
        "123|DCE|CLI|m1601|SEAT|22|10|12|9001|SYS1|M7|2|8.5|000000000088|17|TELLER|09:32:00|"
        "0.1|8.5|6|2|5.5|1|0|0|0|ADJ|0|0|5|77|LARGE|Q123|CC|43");
    EXPECT_EQ(next("OnRtnQuoteMatchedInfo", 0),
              "OnRtnQuoteMatchedInfo instrumentID=m1601 localOrderID=22 zphOrderID=9001 "
              "OrderSysID=SYS1 matchID=M7 matchedAmount=2 "
              "matchedPrice=8.5 accountID=000000000088 buySellType=1 orderStatus=2 sessionID=77 "
              "quoteID=Q123 customCategory=CC");
    auto m = qspi_.lastMatch();
    EXPECT_STREQ(m.largeMarginDirect, "LARGE");
    EXPECT_EQ(m.instrumentType, 5);
    EXPECT_DOUBLE_EQ(m.margin, 5.5);
    settle();
    EXPECT_EQ(topic(), 43);

    // Cut after its fourth field: one callback, nothing recorded.
    size_t from = qspi_.count();
    // Only four fields after the code are given, so sessionID stays 0 and no topic is read. The
    // stored 43 stays in place.
    inject("122|DCE|SYS1|m1601|000000000088");
    EXPECT_NE(next("OnRtnQuoteCancel", from).find("accountID=000000000088 sessionID=0"),
              std::string::npos);
    settle();
    EXPECT_EQ(topic(), 43);
    // Topic 0 records nothing either.
    inject(
        "123|DCE|CLI|m1601|SEAT|22|10|12|9001|SYS1|M8|2|8.5|000000000088|17|TELLER|09:32:00|"
        "0.1|8.5|6|2|5.5|1|0|0|0|ADJ|0|0|5|77|LARGE|Q123|CC|0");
    // A trade return whose topic field is 0 leaves the stored 43 unchanged.
    settle();
    EXPECT_EQ(topic(), 43);
}

TEST_F(QuoteAnswerTest, FailedCancellationCutsTheQuoteIdAndKeepsTheExchange) {
    loginQ();
    // The 100-character quoteID is cut to 32 characters (width 33 less one). The field after it is
    // still read as exchangeID, so the cut does not shift later fields.
    inject("124|000000000088|9001|22|m1601|5|6|CC|" + std::string(100, 'Q') + "|DCE|R1|R2|9|99");
    auto e = next("OnRtnErrQuoteCancel", 0);
    EXPECT_EQ(e,
              "OnRtnErrQuoteCancel accountID=000000000088 zphOrderID=9001 localOrderID=22 "
              "instrumentID=m1601 reservedInt1=5 reservedLong1=6 "
              "reservedShort1=0 customCategory=CC quoteID=" +
                  std::string(32, 'Q') +
                  " exchangeID=DCE reservedText1=R1 reservedText2=R2 reservedInt2=9");
    settle();
    EXPECT_EQ(topic(), -1);  // no topic number: no flow file
}

}  // namespace
