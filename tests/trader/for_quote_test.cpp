// Quote requests: the local refusals in their order, the 1221 line, and the
// answer, own-request return and market quote-request notice.
#include <chrono>
#include <cstring>

#include "TraderFixture.h"

using namespace std::chrono_literals;

namespace {

// Turns each of the three quote callbacks into one text line through RecordText. error(e) adds the
// error part, which reads "err=null" when no error is passed.
class QuoteSpi : public talvo::test::RecordingSpi {
  public:
    void OnRspForQuote(TALVOForQuoteRspField* r, TALVOErrorRtnField* e) override {
        add("OnRspForQuote " + talvo::test::RecordText(*r) + " " + error(e));
    }
    void OnRtnForQuote(TALVOForQuoteRtnField* r) override {
        add("OnRtnForQuote " + talvo::test::RecordText(*r));
    }
    void OnRtnForQuoteRsp(TALVOQuoteSubscribeRtnField* r) override {
        add("OnRtnForQuoteRsp " + talvo::test::RecordText(*r));
    }
};

// Runs its own front with the 1221 handler cleared, so the test plays the front's answers itself.
// SetUp returns only after OnFrontConnected.
class ForQuoteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(front_.start(), 0);
        front_.setHandler(1221, {});  // the test plays the front's answers itself
        api_ = static_cast<CTALVOTraderApiEx*>(
            TALVOZEPHRAAPI::TALVOTraderApi::CreateTALVOTraderApi(nullptr));
        std::string url = front_.url();
        ASSERT_EQ(api_->Init(url.data(), &spi_), 0);
        ASSERT_TRUE(spi_.waitFor("OnFrontConnected"));
    }
    void TearDown() override {
        api_->Release();
        front_.stop();
    }
    void login() {
        // Plays a login answer to the newest session. Its session value 7 appears later as
        // sessionID=7 in the refusals.
        front_.sendLine(*front_.newestSession(), "1051|1|000000000123|0|1|7||||||");
        ASSERT_TRUE(spi_.waitFor("OnRspUserLogin"));
    }
    // Request ID 8 on a zeroed record. The account goes through snprintf, so it is always
    // terminated and cut to fit. The instrument is copied up to the field size, so a 64-character
    // instrument fills the field with no terminator.
    TALVOForQuoteField request(const char* account, const char* instrument) {
        TALVOForQuoteField f;
        std::memset(&f, 0, sizeof f);
        f.lRequestID = 8;
        std::snprintf(f.accountID, sizeof f.accountID, "%s", account);
        std::memcpy(f.instrumentID, instrument,
                    std::min(std::strlen(instrument), sizeof f.instrumentID));
        return f;
    }

    talvo::sim::TradeFront front_;
    CTALVOTraderApiEx* api_ = nullptr;
    QuoteSpi spi_;
};

// With no login, "Not login" (-31) wins even though the instrument is empty, which after login
// gives -38. sessionID is -1 and the account is padded to twelve digits.
TEST_F(ForQuoteTest, NotLoggedInIsReportedBeforeTheEmptyInstrument) {
    auto r = request("123", "");
    EXPECT_EQ(api_->ReqForQuote(&r), -31);
    auto e = spi_.waitFor("OnRspForQuote");
    ASSERT_TRUE(e);
    EXPECT_EQ(*e,
              "OnRspForQuote lRequestID=0 reservedLong1=0 accountID= nErrorID=-31 requestID=8 "
              "sessionID=-1 accountID=000000000123 localOrderID=-1 zphOrderID=-1 "
              "errorMsg=Not login instrumentID=");
}

TEST_F(ForQuoteTest, LocalRefusalsAfterLogin) {
    login();
    struct Case {
        const char* account;
        std::string instrument;
        int result;
        const char* callback;  // empty: no callback expected
    } cases[] = {
        {"123", "", -38,
         "nErrorID=-38 requestID=8 sessionID=7 accountID=000000000123 localOrderID=-1 "
         "zphOrderID=-1 errorMsg=Invalid contract instrumentID="},
        {"123", "IF|2612", -3,
         "nErrorID=-3 requestID=8 sessionID=7 accountID=000000000123 localOrderID=-1 zphOrderID=-1 "
         "errorMsg=instrumentID contains"},
        {"1234567890123", "IF2612", -2, "nErrorID=-2 requestID=8"},
        {"123", std::string(64, 'X'), -2, ""},
    };
    for (const auto& c : cases) {
        size_t from = spi_.count();
        auto r = request(c.account, c.instrument.c_str());
        // snprintf in request() cut the 13-digit account to leave room for its terminator. Copying
        // all 13 characters again puts the last digit back, so the request carries the over-long
        // account that draws -2.
        if (std::strlen(c.account) > 12) std::memcpy(r.accountID, c.account, 13);
        EXPECT_EQ(api_->ReqForQuote(&r), c.result) << c.instrument;
        if (c.callback[0] != '\0') {
            auto e = spi_.waitFor("OnRspForQuote", 1s, from);
            ASSERT_TRUE(e);
            EXPECT_NE(e->find(c.callback), std::string::npos) << *e;
        } else {
            // The 64-character instrument is refused with no callback, and the 100 ms wait shows
            // none comes.
            EXPECT_FALSE(spi_.waitFor("OnRspForQuote", 100ms, from));
        }
    }
}

TEST_F(ForQuoteTest, RequestLineAndAnswers) {
    login();
    auto mark = front_.received().mark();
    auto r = request("123", "IO2612-C-4000");
    ASSERT_EQ(api_->ReqForQuote(&r), 0);
    auto line = front_.received().waitForCode(1221, 1s, mark);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text, "1221|8|000000000123|IO2612-C-4000");
    auto id = *front_.newestSession();
    // After the sent 1221 line, the test answers with a 1221 reply, a 223 return, a 120 notice and
    // a 1221 error.
    front_.sendLine(id, "1221|8|5|000000000123");
    front_.sendLine(id, "223|1|2|IO2612-C-4000|CFFEX|t|3");
    // The 40-character quote ID reaches OnRtnForQuoteRsp cut to 32 characters.
    front_.sendLine(id, "120|" + std::string(40, 'Q') + "|CFFEX|IO2612-C-4000|2|09:30:01");
    // This error answer arrives with lRequestID=0 and an empty account in the record. Its values
    // appear only in the error part: requestID 9, errorMsg "bad" and instrumentID "IO".
    front_.sendLine(id, "1221|9|0|000000000123|-9|-1|-1|bad|IO|err");
    ASSERT_TRUE(spi_.waitFor("OnRspForQuote lRequestID=0"));
    auto e = spi_.events();
    // Returns the first recorded event that starts with the prefix, or an empty string, so the
    // checks do not depend on callback order.
    auto find = [&](const std::string& p) {
        for (auto& s : e)
            if (s.rfind(p, 0) == 0) return s;
        return std::string();
    };
    EXPECT_EQ(find("OnRspForQuote lRequestID=8"),
              "OnRspForQuote lRequestID=8 reservedLong1=5 accountID=000000000123 err=null");
    EXPECT_EQ(find("OnRtnForQuote "),
              "OnRtnForQuote reservedLong1=1 reservedLong2=2 instrumentID=IO2612-C-4000 "
              "exchangeID=CFFEX reservedText1=t reservedShort1=3");
    EXPECT_EQ(find("OnRtnForQuoteRsp"),
              "OnRtnForQuoteRsp quoteID=" + std::string(32, 'Q') +
                  " exchangeID=CFFEX instrumentID=IO2612-C-4000 source=2 quoteTime=09:30:01");
    EXPECT_EQ(find("OnRspForQuote lRequestID=0"),
              "OnRspForQuote lRequestID=0 reservedLong1=0 accountID= nErrorID=-9 requestID=9 "
              "sessionID=0 accountID=000000000123 localOrderID=-1 "
              "zphOrderID=-1 errorMsg=bad instrumentID=IO");
}

}  // namespace
