// Market-data and quote-request subscriptions over a real connection to the simulated md
// front: the lines the library sends (one per ordinary instrument, short IDs sharing one,
// 1013 in the "udp" mode), local refusals, and every answer the front gives (1011, 1012 with
// and without a subscription, 1016, 1017, 1120, 1130) as well as lines injected by the test.
#include <string>
#include <vector>

#include "MdTestSupport.h"

namespace mdtest {
namespace {

using talvo::sim::ReceivedLine;

// Six listed instruments: IF1509 and IF1510 map to CFFEX and m2605 to DCE. The others carry only
// the feed-wide exchange. The single-letter "a" and "b" are the short IDs that share one line.
talvo::sim::MdFrontConfig listedFront() {
    talvo::sim::MdFrontConfig config;
    config.feed.instruments = {"IF1509", "IF1510", "a", "b", "ag2412", "m2605"};
    config.feed.exchange = "SHFE";
    config.feed.exchangeOf = {{"IF1509", "CFFEX"}, {"IF1510", "CFFEX"}, {"m2605", "DCE"}};
    return config;
}

class MdSubscriptionTest : public MdFixture {
  protected:
    // Only the front is started, because each test picks its own connection scheme or stays
    // unlogged.
    void SetUp() override { startFront(listedFront()); }

    // Logs in over the given scheme ("tcp" or "udp") and waits until the front knows it.
    void loginOver(const std::string& scheme) {
        // Replaces the first three characters of url() with the given scheme, so "udp" reaches the
        // same front in the udp mode.
        const std::string address = scheme + url().substr(3);
        ASSERT_EQ(init(address), 0);
        ASSERT_TRUE(spi_.waitFor("connected", 1, 2s));
        ASSERT_EQ(login("123", 1), 0);
        ASSERT_TRUE(spi_.waitFor("login", 1, 2s));
    }
    // The four helpers return the API call's own result, which the tests compare with 0, -1 or
    // -31. The const_cast only satisfies the char** parameter.
    int subscribe(std::vector<const char*> ids, int requestID) {
        return api()->SubscribeMarketData(const_cast<char**>(ids.data()),
                                          static_cast<int>(ids.size()), requestID);
    }
    int unsubscribe(std::vector<const char*> ids, int requestID) {
        return api()->UnSubscribeMarketData(const_cast<char**>(ids.data()),
                                            static_cast<int>(ids.size()), requestID);
    }
    int subscribeQuotes(std::vector<const char*> ids, int requestID) {
        return api()->SubscribeForQuoteRsp(const_cast<char**>(ids.data()),
                                           static_cast<int>(ids.size()), requestID);
    }
    int unsubscribeQuotes(std::vector<const char*> ids, int requestID) {
        return api()->UnSubscribeForQuoteRsp(const_cast<char**>(ids.data()),
                                             static_cast<int>(ids.size()), requestID);
    }
    // The texts of the lines with these codes the front received from mark on, after a trading
    // day request has gone through (so everything sent before it has arrived).
    std::vector<std::string> receivedSince(std::uint64_t mark, std::vector<int> codes) {
        // Request ID 99 makes the trading day line recognisable by its "1003|99" prefix. The front
        // receives one connection's lines in order, so once that prefix has arrived after mark,
        // every line sent before it has arrived too.
        TALVOTradingDayField day{};
        day.lRequestID = 99;
        EXPECT_EQ(api()->ReqTradingDay(&day), 0);
        EXPECT_TRUE(front_->received().waitForPrefix("1003|99", 2s, mark));
        std::vector<std::string> out;
        // Keeps the received order and only the lines from mark on whose code is in codes.
        for (const ReceivedLine& l : front_->received().matching(
                 [&](const ReceivedLine& l) {
                     for (int c : codes) {
                         if (l.code == c) return true;
                     }
                     return false;
                 },
                 mark)) {
            out.push_back(l.text);
        }
        return out;
    }
    // Dereferences newestSession without a check, so it must only be called once a session exists.
    talvo::sim::SessionId session() { return *front_->newestSession(); }
};

TEST_F(MdSubscriptionTest, OrdinaryIdsTravelOnePerLineShortOnesShareOne) {
    loginOver("tcp");
    const auto mark = front_->received().mark();
    // Each ordinary ID goes out on its own 1011 line, with request ID 7 repeated on each.
    EXPECT_EQ(subscribe({"IF1509", "IF1510"}, 7), 0);
    // The short IDs travel together on one line, "1011|1|a|b".
    EXPECT_EQ(subscribe({"a", "b"}, 1), 0);
    EXPECT_EQ(unsubscribe({"IF1509"}, 8), 0);
    EXPECT_EQ(receivedSince(mark, {1011, 1012, 1013}),
              (std::vector<std::string>{"1011|7|IF1509", "1011|7|IF1510", "1011|1|a|b",
                                        "1012|8|IF1509"}));

    // The answers still arrive one callback per instrument: four for the two calls.
    ASSERT_TRUE(spi_.waitFor("sub", 4, 2s));
    ASSERT_TRUE(spi_.waitFor("unsub", 1, 2s));
    const auto subs = spi_.of("sub");
    EXPECT_STREQ(subs[0].instrument.instrumentID, "IF1509");
    // The exchange comes from the front's exchangeOf mapping for IF1509.
    EXPECT_STREQ(subs[0].instrument.exchangeID, "CFFEX");
    EXPECT_EQ(subs[0].instrument.instrumentType, 1);
    EXPECT_EQ(subs[0].requestID, 7);
    EXPECT_FALSE(subs[0].hasError);
    EXPECT_STREQ(subs[1].instrument.instrumentID, "IF1510");
    EXPECT_STREQ(subs[2].instrument.instrumentID, "a");
    EXPECT_STREQ(subs[3].instrument.instrumentID, "b");
    EXPECT_EQ(subs[3].requestID, 1);
    EXPECT_FALSE(spi_.of("unsub")[0].hasError);
}

TEST_F(MdSubscriptionTest, UdpModeSubscribesWith1013AndUnsubscribesWith1012) {
    loginOver("udp");
    const auto mark = front_->received().mark();
    EXPECT_EQ(subscribe({"IF1509", "IF1510"}, 7), 0);
    // Only subscribing changes in the udp mode. Unsubscribing still goes out as 1012.
    EXPECT_EQ(unsubscribe({"IF1509"}, 8), 0);
    EXPECT_EQ(receivedSince(mark, {1011, 1012, 1013}),
              (std::vector<std::string>{"1013|7|IF1509", "1013|7|IF1510", "1012|8|IF1509"}));
    ASSERT_TRUE(spi_.waitFor("sub", 2, 2s));  // the front's 1013 answers raise the same callback
    EXPECT_STREQ(spi_.of("sub")[1].instrument.instrumentID, "IF1510");
}

TEST_F(MdSubscriptionTest, NotLoggedInIsRefusedAndNothingIsSent) {
    connect();
    const auto mark = front_->received().mark();
    // Each call is refused locally with -31 before anything is sent.
    EXPECT_EQ(subscribe({"IF1509"}, 3), -31);
    EXPECT_EQ(unsubscribe({"IF1509"}, 4), -31);
    EXPECT_EQ(subscribeQuotes({"IF1509"}, 5), -31);
    EXPECT_EQ(unsubscribeQuotes({"IF1509"}, 6), -31);
    ASSERT_TRUE(spi_.waitFor("error", 4, 2s));
    const auto errors = spi_.of("error");
    for (size_t i = 0; i < errors.size(); ++i) {
        EXPECT_EQ(errors[i].code, -31);
        EXPECT_EQ(errors[i].text, "Not login");
        // Errors arrive in call order carrying their own request IDs. For example, errors[2] comes
        // from subscribeQuotes with request ID 5.
        EXPECT_EQ(errors[i].requestID, static_cast<long>(3 + i));
    }
    // Nothing reached the front, not even a quote-request line.
    EXPECT_TRUE(receivedSince(mark, {1011, 1012, 1013, 1120, 1130}).empty());
}

TEST_F(MdSubscriptionTest, EntryWithBarIsReportedTheOthersAreSent) {
    loginOver("tcp");
    const auto mark = front_->received().mark();
    // The entry containing '|' is reported with -3 and left out, while the two usable entries are
    // still sent and the call returns 0.
    EXPECT_EQ(subscribe({"IF1509", "x|y", "IF1510"}, 3), 0);
    EXPECT_EQ(subscribe({"bad|one"}, 4), 0);  // a usable entry was given: nothing more is said
    EXPECT_EQ(receivedSince(mark, {1011}),
              (std::vector<std::string>{"1011|3|IF1509", "1011|3|IF1510"}));
    ASSERT_TRUE(spi_.waitFor("error", 2, 2s));
    const auto errors = spi_.of("error");
    EXPECT_EQ(errors[0].code, -3);
    EXPECT_EQ(errors[0].requestID, 3);
    EXPECT_EQ(errors[0].text, "instrumentID contains invalid charactor");
    EXPECT_EQ(errors[1].requestID, 4);
    // Only the two sent instruments are answered. The refused entries produce errors, not sub
    // callbacks.
    ASSERT_TRUE(spi_.waitFor("sub", 2, 2s));
    EXPECT_EQ(spi_.count("sub"), 2u);
}

TEST_F(MdSubscriptionTest, NoUsableEntryIsAnsweredAsAnEmptyContract) {
    loginOver("tcp");
    const auto mark = front_->received().mark();
    // Empty strings and a null entry count as no usable entry. The call returns -1 and an "Empty
    // contract" (-39) answer comes through the matching callback, not the error callback.
    EXPECT_EQ(subscribe({"", nullptr}, 5), -1);
    EXPECT_EQ(unsubscribe({""}, 6), -1);
    EXPECT_EQ(subscribeQuotes({"", ""}, 7), -1);
    // A null array is refused differently: -1 with an error callback reading "Null pointer".
    EXPECT_EQ(api()->SubscribeMarketData(nullptr, 2, 8), -1);
    ASSERT_TRUE(spi_.waitFor("sub", 1, 2s));
    ASSERT_TRUE(spi_.waitFor("unsub", 1, 2s));
    ASSERT_TRUE(spi_.waitFor("subquote", 1, 2s));
    ASSERT_TRUE(spi_.waitFor("error", 1, 2s));
    const Event sub = spi_.of("sub")[0];
    EXPECT_TRUE(sub.hasError);
    EXPECT_EQ(sub.code, -39);
    EXPECT_EQ(sub.text, "Empty contract");
    EXPECT_EQ(sub.requestID, 5);
    // In the market-data answer the request ID sits in requestID. In the quote answer below it
    // sits in errorRequestID.
    EXPECT_EQ(sub.errorRequestID, 0);
    EXPECT_EQ(spi_.of("unsub")[0].code, -39);
    const Event quote = spi_.of("subquote")[0];
    EXPECT_EQ(quote.code, -39);
    EXPECT_EQ(quote.errorRequestID, 7);
    EXPECT_EQ(quote.requestID, 0);  // the error line leaves the record empty
    const Event nullArray = spi_.of("error")[0];
    EXPECT_EQ(nullArray.code, -1);
    EXPECT_EQ(nullArray.text, "Null pointer");
    EXPECT_EQ(nullArray.requestID, 8);
    // None of these calls sent a line to the front.
    EXPECT_TRUE(receivedSince(mark, {1011, 1012, 1120}).empty());
}

TEST_F(MdSubscriptionTest, FrontRefusesUnknownInstrumentsOnePerCallback) {
    loginOver("tcp");
    ASSERT_EQ(subscribe({"X1", "X2"}, 5), 0);  // two lines; the front answers 1016|5|X1, 1016|5|X2
    ASSERT_TRUE(spi_.waitFor("sub", 2, 2s));
    // A single injected refusal line naming two instruments yields one callback per instrument.
    ASSERT_TRUE(front_->sendLine(session(), "1016|6|Y1|Y2"));
    ASSERT_TRUE(spi_.waitFor("sub", 4, 2s));
    const auto subs = spi_.of("sub");
    const char* names[] = {"X1", "X2", "Y1", "Y2"};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_TRUE(subs[i].hasError);
        EXPECT_EQ(subs[i].code, -38);
        EXPECT_STREQ(subs[i].instrument.instrumentID, names[i]);
        EXPECT_EQ(subs[i].text, std::string("Invalid contract: ") + names[i]);
        // The first two refusals belong to request 5 and the injected ones to request 6. Each
        // carries the same ID in both fields.
        EXPECT_EQ(subs[i].requestID, i < 2 ? 5 : 6);
        EXPECT_EQ(subs[i].errorRequestID, subs[i].requestID);
    }
    // Unsubscribing an unknown instrument is refused with the same "Invalid contract" text,
    // through the unsub callback.
    ASSERT_EQ(unsubscribe({"Z1"}, 9), 0);
    ASSERT_TRUE(spi_.waitFor("unsub", 1, 2s));
    EXPECT_EQ(spi_.of("unsub")[0].text, "Invalid contract: Z1");
}

TEST_F(MdSubscriptionTest, UnsubscribingWhatWasNotSubscribedReportsNoSubedCont) {
    loginOver("tcp");
    ASSERT_EQ(unsubscribe({"IF1509"}, 2), 0);
    ASSERT_TRUE(spi_.waitFor("unsub", 1, 2s));
    // No wait is needed before unsubscribing again: lines on one connection are handled in order,
    // so the subscription is in place first.
    ASSERT_EQ(subscribe({"IF1509"}, 3), 0);
    ASSERT_EQ(unsubscribe({"IF1509"}, 4), 0);
    ASSERT_TRUE(spi_.waitFor("unsub", 2, 2s));
    // A wildcard unsubscribe is answered without error even though "DCE" was never subscribed as
    // such.
    ASSERT_EQ(unsubscribe({"DCE"}, 5), 0);  // a wildcard is never reported as not subscribed
    ASSERT_TRUE(spi_.waitFor("unsub", 3, 2s));
    const auto unsubs = spi_.of("unsub");
    EXPECT_TRUE(unsubs[0].hasError);
    EXPECT_EQ(unsubs[0].code, -40);
    EXPECT_EQ(unsubs[0].text, "Not subscribed or already unsubscribed the contract:IF1509");
    EXPECT_EQ(unsubs[0].errorRequestID, 2);
    EXPECT_STREQ(unsubs[0].instrument.instrumentID, "IF1509");
    EXPECT_FALSE(unsubs[1].hasError);
    EXPECT_EQ(unsubs[1].requestID, 4);
    EXPECT_FALSE(unsubs[2].hasError);
    EXPECT_STREQ(unsubs[2].instrument.instrumentID, "DCE");
}

TEST_F(MdSubscriptionTest, QuoteRequestSubscriptionAnswersAndRefusals) {
    loginOver("tcp");
    const auto mark = front_->received().mark();
    // The empty entry is dropped. IF1509 and X1 share one 1120 line.
    ASSERT_EQ(subscribeQuotes({"IF1509", "", "X1"}, 11), 0);
    ASSERT_EQ(unsubscribeQuotes({"IF1510"}, 12), 0);
    ASSERT_EQ(unsubscribeQuotes({"IF1509"}, 13), 0);
    EXPECT_EQ(receivedSince(mark, {1120, 1130}),
              (std::vector<std::string>{"1120|11|IF1509|X1", "1130|12|IF1510", "1130|13|IF1509"}));
    // Two subquote answers: IF1509 accepted, then X1 refused.
    ASSERT_TRUE(spi_.waitFor("subquote", 2, 2s));
    ASSERT_TRUE(spi_.waitFor("unsubquote", 2, 2s));
    const auto subs = spi_.of("subquote");
    EXPECT_FALSE(subs[0].hasError);
    EXPECT_EQ(subs[0].requestID, 11);
    EXPECT_STREQ(subs[0].instrument.instrumentID, "IF1509");
    EXPECT_STREQ(subs[0].instrument.exchangeID, "CFFEX");
    EXPECT_TRUE(subs[1].hasError);  // the front's error line: an empty record
    EXPECT_EQ(subs[1].code, -38);
    EXPECT_EQ(subs[1].errorRequestID, 11);
    EXPECT_STREQ(subs[1].instrument.instrumentID, "");
    const auto unsubs = spi_.of("unsubquote");
    // IF1510 was never quote-subscribed, so it gets -40. IF1509 was subscribed just before and is
    // accepted.
    EXPECT_EQ(unsubs[0].code, -40);
    EXPECT_FALSE(unsubs[1].hasError);
    EXPECT_STREQ(unsubs[1].instrument.instrumentID, "IF1509");
}

// Answers whose shape the simulator never produces, injected by the test.
TEST_F(MdSubscriptionTest, InjectedAnswerShapes) {
    loginOver("tcp");
    const char* lines[] = {
        "1011|1|ag2412|SHFE",    // four fields: ignored
        "1012|1|ag2412|SHFE|1",  // five fields: ignored
        "1016|21",               // empty contract with the request ID
        "1017",                  // ... and without one
        "1120|22|ag2412",        // missing trailing fields stay zero
        "1130|23|-1|000000000123|-38|-1|-1|Invalid contract|X9|err",
        "120|"
        "0123456789012345678901234567890123456789"
        "|SHFE|ag2412|2|09:30:01",
        "120|Q7",
        "1028|0|0|marker",
    };
    // Each injected line goes out in its own sendLine call, in order.
    for (const char* line : lines) ASSERT_TRUE(front_->sendLine(session(), line));
    // Only the last injected line is expected to raise the error callback. Once it arrives, the
    // earlier lines on the same connection have been handled, so the counts can be read at once.
    ASSERT_TRUE(spi_.waitFor("error", 1, 2s));
    // The four- and five-field 1011 and 1012 lines produce no callback. Only the 1016 line adds a
    // sub answer and only the 1017 line an unsub answer.
    ASSERT_EQ(spi_.count("sub"), 1u);
    ASSERT_EQ(spi_.count("unsub"), 1u);
    const Event sub = spi_.of("sub")[0];
    EXPECT_EQ(sub.requestID, 21);
    EXPECT_EQ(sub.code, -39);
    const Event unsub = spi_.of("unsub")[0];
    // With no request ID on the line, the answer carries -1.
    EXPECT_EQ(unsub.requestID, -1);
    EXPECT_EQ(unsub.code, -39);
    const Event quoteSub = spi_.of("subquote").at(0);
    EXPECT_FALSE(quoteSub.hasError);
    EXPECT_EQ(quoteSub.requestID, 22);
    EXPECT_STREQ(quoteSub.instrument.instrumentID, "ag2412");
    // The line ends after the instrument, so the exchange ID stays empty.
    EXPECT_STREQ(quoteSub.instrument.exchangeID, "");
    const Event quoteUnsub = spi_.of("unsubquote").at(0);
    EXPECT_EQ(quoteUnsub.code, -38);
    EXPECT_EQ(quoteUnsub.errorRequestID, 23);
    EXPECT_EQ(quoteUnsub.text, "Invalid contract");
    const auto notices = spi_.of("forquote");
    ASSERT_EQ(notices.size(), 2u);
    // The 40-character ID is cut to its first 32 characters.
    EXPECT_EQ(std::string(notices[0].quote.quoteID), "01234567890123456789012345678901");
    EXPECT_STREQ(notices[0].quote.exchangeID, "SHFE");
    EXPECT_STREQ(notices[0].quote.instrumentID, "ag2412");
    EXPECT_EQ(notices[0].quote.source, 2);
    EXPECT_STREQ(notices[0].quote.quoteTime, "09:30:01");
    // A two-field 120 line still gives a notice, with every later field empty.
    EXPECT_STREQ(notices[1].quote.quoteID, "Q7");
    EXPECT_STREQ(notices[1].quote.instrumentID, "");
}

TEST_F(MdSubscriptionTest, CombinedEntriesAreNotSentAsInstruments) {
    loginOver("tcp");
    const auto mark = front_->received().mark();
    // The combined entry becomes its own 1010 line with its legs joined by a comma. It goes out
    // before the 1011 line for IF1509, as the expected order below shows.
    EXPECT_EQ(subscribe({"ASP m2605&m2609", "IF1509"}, 4), 0);
    EXPECT_EQ(subscribe({"ASP m2605&m2609"}, 5), 0);
    // A combined entry goes to the front as its own check request, never inside a 1011 line.
    EXPECT_EQ(receivedSince(mark, {1010, 1011}),
              (std::vector<std::string>{"1010|4|0|m2605,m2609", "1011|4|IF1509",
                                        "1010|5|0|m2605,m2609"}));
}

}  // namespace
}  // namespace mdtest
