// Answer lines written by hand, field by field, decoded through the instance's real receive
// path. The simulator encodes its answers with the library's own layouts, so an end-to-end test
// cannot see a member read from the wrong field; these lines can. Every field holds a value of
// its own (n.5 for a double in field n, n00 for a number, a distinct text), fields the record
// does not keep included, so a member taken from a neighbouring field shows at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "RecordingSpi.h"
#include "sim/trade/TradeFront.h"
#include "talvo/TALVOTraderApiEx.h"

namespace {

using namespace std::chrono_literals;

// Keeps the bytes of the record each callback last received, and whether an error came too.
class RecordBytesSpi final : public talvo::test::RecordingSpi {
  public:
    struct Kept {
        std::string bytes;
        bool withError;
    };
    std::optional<Kept> kept(const std::string& callback) const {
        std::lock_guard<std::mutex> lock(keptMutex_);
        auto it = kept_.find(callback);
        if (it == kept_.end()) return std::nullopt;
        return it->second;
    }

    // Each override hands its record to keep under its own callback name and ignores the trailing
    // bool.
    void OnRspQrySpecifyInstrument(TALVOInstrumentRtnField* r, TALVOErrorRtnField* e,
                                   bool) override {
        keep("OnRspQrySpecifyInstrument", r, e);
    }
    void OnRspQryExchangeInstrument(TALVOExchangeInstrumentRtnField* r, TALVOErrorRtnField* e,
                                    bool) override {
        keep("OnRspQryExchangeInstrument", r, e);
    }
    void OnRspArbitrageInstrument(TALVOAbiInstrumentRtnField* r, TALVOErrorRtnField* e,
                                  bool) override {
        keep("OnRspArbitrageInstrument", r, e);
    }
    void OnRspQryExchangeRate(TALVOExchangeRateRspField* r, TALVOErrorRtnField* e, bool) override {
        keep("OnRspQryExchangeRate", r, e);
    }
    // This callback, OnRspConfirmProductInfo and OnRspEquityComputMode take no error record, so
    // they pass nullptr and their withError is always false.
    void OnRspQryExchangeStatus(TALVOExchangeStatusRspField* r) override {
        keep("OnRspQryExchangeStatus", r, nullptr);
    }
    void OnRspQryBillConfirm(TALVOQryBillConfirmRspField* r, TALVOErrorRtnField* e) override {
        keep("OnRspQryBillConfirm", r, e);
    }
    void OnRspResetPassword(TALVOResetPwdRspField* r, TALVOErrorRtnField* e) override {
        keep("OnRspResetPassword", r, e);
    }
    void OnRspConfirmProductInfo(TALVOProductRtnField* r) override {
        keep("OnRspConfirmProductInfo", r, nullptr);
    }
    void OnRspEquityComputMode(TALVOEquityComputModeRtnField* r) override {
        keep("OnRspEquityComputMode", r, nullptr);
    }

  private:
    // Copies sizeof(R) raw bytes from r, padding and unlisted members included, so the test can
    // compare the whole record and not just the members it names.
    template <class R>
    void keep(const char* callback, const R* r, const TALVOErrorRtnField* e) {
        {
            // The bytes are stored under the lock before add(callback) runs, so a test that waits
            // on the name and then calls kept() finds this record.
            std::lock_guard<std::mutex> lock(keptMutex_);
            // A later call of the same callback overwrites the entry, so only the most recent
            // record of each callback is kept.
            kept_[callback] = {std::string(reinterpret_cast<const char*>(r), sizeof *r),
                               e != nullptr};
        }
        add(callback);
    }

    // mutable so the const kept() can take the lock while the callback thread writes entries.
    mutable std::mutex keptMutex_;
    std::map<std::string, Kept> kept_;
};

// One member of a record and the value it must hold, given as its line text.
enum class Kind { Long, Int, Short, Double, Text };
// name labels failures; offset and width place the member in the record; kind picks how value, the
// text written in the line, is converted into bytes.
struct Member {
    const char* name;
    size_t offset;
    size_t width;
    Kind kind;
    const char* value;
};

// Maps a member's declared type to its Kind at compile time; any array counts as Text, and a type
// not listed here (a float or a single char, say) stops the build at the static_assert until a
// Kind is added.
template <class T>
constexpr Kind kindOf() {
    if constexpr (std::is_array_v<T>) {
        return Kind::Text;
    } else if constexpr (std::is_same_v<T, long>) {
        return Kind::Long;
    } else if constexpr (std::is_same_v<T, int>) {
        return Kind::Int;
    } else if constexpr (std::is_same_v<T, short>) {
        return Kind::Short;
    } else {
        static_assert(std::is_same_v<T, double>, "a member kind this table does not know");
        return Kind::Double;
    }
}

// Used inside a case's lambda, where R names the record.
#define MEMBER(m, value) \
    Member { #m, offsetof(R, m), sizeof(R::m), kindOf < decltype(R::m)>(), value }

// Writes a member's expected value into a record image at its offset, in the host's own
// representation, so it can be compared with the decoder's output.
void put(std::string& record, const Member& m) {
    char* at = &record[m.offset];
    switch (m.kind) {
        case Kind::Long: {
            // Base-10 parse: "1300" becomes 1300, stored as a long.
            long v = std::strtol(m.value, nullptr, 10);
            std::memcpy(at, &v, sizeof v);
            break;
        }
        case Kind::Int: {
            // Int and Short narrow the long that strtol returns; the values in the cases all fit.
            int v = static_cast<int>(std::strtol(m.value, nullptr, 10));
            std::memcpy(at, &v, sizeof v);
            break;
        }
        case Kind::Short: {
            short v = static_cast<short>(std::strtol(m.value, nullptr, 10));
            std::memcpy(at, &v, sizeof v);
            break;
        }
        case Kind::Double: {
            // Every double in the cases ends in .5, which a double holds exactly, so the decoded
            // value must match bit for bit.
            double v = std::strtod(m.value, nullptr);
            std::memcpy(at, &v, sizeof v);
            break;
        }
        case Kind::Text:
            // Copies at most width-1 bytes, leaving the record's last byte zero as the terminator;
            // a 10-character text in an 8-byte member keeps its first 7 characters.
            std::memcpy(at, m.value, std::min(std::strlen(m.value), m.width - 1));
            break;
    }
}

// Renders a member read from raw bytes as text, so both sides of each EXPECT_EQ print readably
// when they differ.
std::string show(const std::string& record, const Member& m) {
    const char* at = &record[m.offset];
    char buf[128];
    switch (m.kind) {
        case Kind::Long: {
            long v;
            std::memcpy(&v, at, sizeof v);
            std::snprintf(buf, sizeof buf, "%ld", v);
            break;
        }
        case Kind::Int: {
            int v;
            std::memcpy(&v, at, sizeof v);
            std::snprintf(buf, sizeof buf, "%d", v);
            break;
        }
        case Kind::Short: {
            short v;
            std::memcpy(&v, at, sizeof v);
            // short is promoted to int for %d.
            std::snprintf(buf, sizeof buf, "%d", v);
            break;
        }
        case Kind::Double: {
            double v;
            std::memcpy(&v, at, sizeof v);
            // %.17g gives enough digits to tell any two distinct doubles apart, so a value one bit
            // off still prints differently.
            std::snprintf(buf, sizeof buf, "%.17g", v);
            break;
        }
        case Kind::Text:
            // Stops at the first NUL or at width, whichever comes first, so an unterminated member
            // is never read past its end.
            return std::string(at, ::strnlen(at, m.width));
    }
    // Every non-Text case has filled buf by here.
    return buf;
}

// line is the raw text the front sends, callback the name to wait for, size the byte count the
// kept record must have.
struct Case {
    const char* line;
    const char* callback;
    size_t size;
    std::vector<Member> members;  // every member of the record
};

class AnswerFieldNumbersTest : public ::testing::Test {
  protected:
    // Each test gets its own simulated front on a default config and a fresh API instance
    // connected to it.
    void SetUp() override {
        front_ = std::make_unique<talvo::sim::TradeFront>(talvo::sim::TradeFrontConfig{});
        // lastError() explains a failed start in the failure message.
        ASSERT_EQ(front_->start(), 0) << front_->lastError();
        api_ = static_cast<CTALVOTraderApiEx*>(
            TALVOZEPHRAAPI::TALVOTraderApi::CreateTALVOTraderApi(nullptr));
        std::string url = front_->url();
        // spi_ receives every callback; waiting for OnFrontConnected makes sure a session exists
        // before the test sends lines to it.
        ASSERT_EQ(api_->Init(url.data(), &spi_), 0);
        ASSERT_TRUE(spi_.waitFor("OnFrontConnected"));
    }
    void TearDown() override {
        // api_ stays null if SetUp stopped before creating it, hence the check.
        if (api_ != nullptr) api_->Release();
        front_->stop();
    }

    std::unique_ptr<talvo::sim::TradeFront> front_;
    CTALVOTraderApiEx* api_ = nullptr;
    // Declared after api_ but only destroyed after TearDown has released the API, so the API never
    // calls into a destroyed spi_.
    RecordBytesSpi spi_;
};

TEST_F(AnswerFieldNumbersTest, EveryMemberComesFromItsOwnField) {
    // Each case is built by a lambda called on the spot, so R can be a local alias for the record
    // that MEMBER reads.
    const Case cases[] = {
        [] {
            using R = TALVOInstrumentRtnField;
            // Fields count from 0 with the message code as field 0; the members follow the
            // record's order, not the line's, so for instance longMarginRatioByVolume must come
            // from field 24 (24.5) and reservedLong1 from field 13 (1300). Fields 26 to 29 have no
            // member, so the whole-record check requires them to leave no trace.
            return Case{
                "1034|101|IF2612|3.5|4.5|5.5|6.5|7.5|8.5|9.5|10.5|11.5|12.5|1300|1400|"
                "15.5|16.5|17.5|18.5|19.5|20.5|2100|22.5|23.5|24.5|25.5|26.5|27.5|28.5|"
                "29.5|20261215|3100",
                "OnRspQrySpecifyInstrument",
                sizeof(R),
                {
                    MEMBER(lRequestID, "101"),
                    MEMBER(instrumentID, "IF2612"),
                    MEMBER(longMarginRatio, "3.5"),
                    MEMBER(shortMarginRatio, "4.5"),
                    MEMBER(longMarginRatioByVolume, "24.5"),
                    MEMBER(shortMarginRatioByVolume, "25.5"),
                    MEMBER(openFeeVolRatio, "6.5"),
                    MEMBER(closeFeeVolRatio, "8.5"),
                    MEMBER(closeTodayFeeVolRatio, "10.5"),
                    MEMBER(openFeeAmtRatio, "5.5"),
                    MEMBER(closeFeeAmtRatio, "7.5"),
                    MEMBER(closeTodayFeeAmtRatio, "9.5"),
                    MEMBER(reservedLong1, "1300"),
                    MEMBER(contractMultiplier, "11.5"),
                    MEMBER(minimumPriceChange, "12.5"),
                    MEMBER(reservedInt1, "3100"),
                    MEMBER(instrumentMaturity, "20261215"),
                    MEMBER(reservedInt2, "1400"),
                    MEMBER(reservedPrice1, "15.5"),
                    MEMBER(upperLimitPrice, "16.5"),
                    MEMBER(lowerLimitPrice, "17.5"),
                    MEMBER(preClosePrice, "18.5"),
                    MEMBER(preSettlementPrice, "19.5"),
                    MEMBER(reservedPrice2, "20.5"),
                    MEMBER(preOpenInterest, "2100"),
                    MEMBER(optExecRatio, "22.5"),
                    MEMBER(optExecRatioPerVol, "23.5"),
                }};
        }(),
        [] {
            using R = TALVOExchangeInstrumentRtnField;
            // instrumentType comes from the last field, 26 (2600), and instrumentMaturity from
            // field 24; fields 23 and 25 are not kept.
            return Case{
                "1036|102|CFFEX|IF2612|Index|500|6.5|7.5|8.5|9.5|10.5|11.5|12.5|1300|IF|"
                "20261218|1600|17.5|18.5|1900|IDX300|2100|22.5|23.5|20261220|1|2600",
                "OnRspQryExchangeInstrument",
                sizeof(R),
                {
                    MEMBER(lRequestID, "102"),          MEMBER(exchangeID, "CFFEX"),
                    MEMBER(instrumentID, "IF2612"),     MEMBER(VarietyName, "Index"),
                    MEMBER(instrumentType, "2600"),     MEMBER(orderTopLimit, "500"),
                    MEMBER(mktOrderTopLimit, "1900"),   MEMBER(contractMultiplier, "6.5"),
                    MEMBER(minPriceFluctuation, "7.5"), MEMBER(instrumentMaturity, "20261220"),
                    MEMBER(upperLimitPrice, "8.5"),     MEMBER(lowerLimitPrice, "9.5"),
                    MEMBER(preClosePrice, "10.5"),      MEMBER(preSettlementPrice, "11.5"),
                    MEMBER(settlementPrice, "12.5"),    MEMBER(preOpenInterest, "1300"),
                    MEMBER(instrumentPrefix, "IF"),     MEMBER(instrumentExpiration, "20261218"),
                    MEMBER(underlying, "IDX300"),       MEMBER(optionType, "1600"),
                    MEMBER(strikePrice, "17.5"),        MEMBER(exchangeRiskDegree, "18.5"),
                    MEMBER(minMargin, "22.5"),          MEMBER(tradeSize, "2100"),
                }};
        }(),
        [] {
            using R = TALVOAbiInstrumentRtnField;
            // Only fields 1 to 7 have members; fields 8 to 15 must not appear anywhere in the
            // record.
            return Case{
                "1035|103|DCE|SP m2605&m2609|Meal spread|5.5|6.5|7.5|8.5|9.5|10.5|11.5|"
                "12.5|13.5|14.5|1",
                "OnRspArbitrageInstrument",
                sizeof(R),
                {
                    MEMBER(lRequestID, "103"),
                    MEMBER(exchangeID, "DCE"),
                    MEMBER(InstrumentID, "SP m2605&m2609"),
                    MEMBER(instrumentName, "Meal spread"),
                    MEMBER(upperLimitPrice, "5.5"),
                    MEMBER(lowerLimitPrice, "6.5"),
                    MEMBER(priceTick, "7.5"),
                }};
        }(),
        [] {
            using R = TALVOExchangeRateRspField;
            // The trailing 1 in field 6 has no member.
            return Case{"1038|104|USD|3.5|CNY|5.5|1",
                        "OnRspQryExchangeRate",
                        sizeof(R),
                        {
                            MEMBER(lRequestID, "104"),
                            MEMBER(fromCurrencyID, "USD"),
                            MEMBER(fromCurrencyUnit, "3.5"),
                            MEMBER(toCurrencyID, "CNY"),
                            MEMBER(exchangeRate, "5.5"),
                        }};
        }(),
        [] {
            using R = TALVOExchangeStatusRspField;
            // exchangeStatus comes from field 2, ahead of exchangeID in field 3.
            return Case{"1005|105|200|SHFE",
                        "OnRspQryExchangeStatus",
                        sizeof(R),
                        {
                            MEMBER(lRequestID, "105"),
                            MEMBER(exchangeStatus, "200"),
                            MEMBER(exchangeID, "SHFE"),
                        }};
        }(),
        [] {
            using R = TALVOQryBillConfirmRspField;
            // accountID is text, so its leading zeros must survive decoding.
            return Case{"1093|106|000000000123|20261211|09:15:30",
                        "OnRspQryBillConfirm",
                        sizeof(R),
                        {
                            MEMBER(lRequestID, "106"),
                            MEMBER(accountID, "000000000123"),
                            MEMBER(date, "20261211"),
                            MEMBER(confirmTime, "09:15:30"),
                        }};
        }(),
        [] {
            using R = TALVOResetPwdRspField;
            return Case{"1050|107|000000000456|300",
                        "OnRspResetPassword",
                        sizeof(R),
                        {
                            MEMBER(lRequestID, "107"),
                            MEMBER(accountID, "000000000456"),
                            MEMBER(execState, "300"),
                        }};
        }(),
        [] {
            using R = TALVOProductRtnField;
            // This line has no request id: productID sits right after the code, so reservedLong1
            // is field 3 and reservedInt1 field 5.
            return Case{"1004|desk-tool|acme|300|text4|500",
                        "OnRspConfirmProductInfo",
                        sizeof(R),
                        {
                            MEMBER(productID, "desk-tool"),
                            MEMBER(vendorID, "acme"),
                            MEMBER(reservedLong1, "300"),
                            MEMBER(reservedText1, "text4"),
                            MEMBER(reservedInt1, "500"),
                        }};
        }(),
        [] {
            using R = TALVOEquityComputModeRtnField;
            return Case{"1081|108|200",
                        "OnRspEquityComputMode",
                        sizeof(R),
                        {
                            MEMBER(lRequestID, "108"),
                            MEMBER(computeMode, "200"),
                        }};
        }(),
    };
    for (const Case& c : cases) {
        // The count is taken before sending, so waitFor accepts only a callback that arrives after
        // this point and not an earlier one of the same name.
        size_t from = spi_.count();
        // newestSession() is the connection SetUp made, so the line reaches this API instance.
        ASSERT_TRUE(front_->sendLine(*front_->newestSession(), c.line));
        ASSERT_TRUE(spi_.waitFor(c.callback, 2s, from)) << c.line;
        auto kept = spi_.kept(c.callback);
        ASSERT_TRUE(kept) << c.line;
        EXPECT_FALSE(kept->withError) << c.line;
        // The size check comes first, so put and show stay inside kept->bytes at every member's
        // offset.
        ASSERT_EQ(kept->bytes.size(), c.size);
        // Members not listed in the case stay zero in this image.
        std::string expected(c.size, '\0');
        for (const Member& m : c.members) {
            put(expected, m);
            // Comparing member by member first makes a failure name the member that went wrong.
            EXPECT_EQ(show(kept->bytes, m), show(expected, m)) << c.callback << " " << m.name;
        }
        // The decoder zero-fills the record: a member left out above would differ here.
        EXPECT_TRUE(kept->bytes == expected)
            << c.callback << ": the whole record (a member left out above shows only here)";
    }
}

#undef MEMBER

}  // namespace
