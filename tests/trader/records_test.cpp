// Layout checks of the API records: the byte sizes and offsets a program
// compiled against another build must agree on, the text widths that decide how
// much of a field survives decoding, and that every record is a plain structure
// that can be zeroed and copied as bytes.
#include <gtest/gtest.h>

#include <cstddef>
#include <type_traits>

#include "talvo/TALVOApiStruct.h"

namespace {

// clang-format off
#define TALVO_ALL_RECORDS(X) \
    X(TALVOUserLoginField) \
    X(TALVOUserLoginInfoRtnField) \
    X(TALVOUserLogoutField) \
    X(TALVOUserLogoutInfoRtnField) \
    X(TALVOTradingDayField) \
    X(TALVOTradingDayRtnField) \
    X(TALVOErrorRtnField) \
    X(TALVOInsertOrderField) \
    X(TALVOOrderRspDataRtnField) \
    X(TALVOCancelOrderField) \
    X(TALVOCancelAllOrderField) \
    X(TALVOCancelAllOrderRspField) \
    X(TALVOOrderRtnField) \
    X(TALVOMatchRtnField) \
    X(TALVOOrderCanceledRtnField) \
    X(TALVOErrCancelOrderRtnField) \
    X(TALVOQuoteInsertField) \
    X(TALVOQuoteRspField) \
    X(TALVOQuoteRtnField) \
    X(TALVOQuoteCanceledRtnField) \
    X(TALVOQuoteMatchRtnField) \
    X(TALVOErrQuoteCancelRtnField) \
    X(TALVOForQuoteField) \
    X(TALVOForQuoteRspField) \
    X(TALVOForQuoteRtnField) \
    X(TALVOQuoteSubscribeRtnField) \
    X(TALVOPricesTriggerField) \
    X(TALVOExtOrderRspDataField) \
    X(TALVOQryExtOrderField) \
    X(TALVOCancelExtOrderField) \
    X(TALVOQryPricesTriggerField) \
    X(TALVOPricesTriggerRtnField) \
    X(TALVOPricesTriggerModifyField) \
    X(TALVOMatchTriggerField) \
    X(TALVOMatchTriggerModifyField) \
    X(TALVOProfitLossField) \
    X(TALVOProfitLossModifyField) \
    X(TALVOArbitrageField) \
    X(TALVOArbitrageModifyField) \
    X(TALVOCapitalField) \
    X(TALVOPositionField) \
    X(TALVOPositionDetailField) \
    X(TALVOCapitalInfoRtnField) \
    X(TALVOPositionInfoRtnField) \
    X(TALVOPositionDetailRtnField) \
    X(TALVOOrderField) \
    X(TALVOMatchField) \
    X(TALVOQuoteOrderField) \
    X(TALVOOrderCommRtnField) \
    X(TALVOMatchedRtnField) \
    X(TALVOQuoteOrderRtnField) \
    X(TALVOExchangeInstrumentField) \
    X(TALVOAbiInstrumentField) \
    X(TALVOSpecificInstrumentField) \
    X(TALVOQryDepthMarketDataField) \
    X(TALVOQryExchangeStatusField) \
    X(TALVOQryExchangeRateField) \
    X(TALVOQryTradeCodeField) \
    X(TALVOExchangeInstrumentRtnField) \
    X(TALVOAbiInstrumentRtnField) \
    X(TALVOInstrumentRtnField) \
    X(TALVODepthMarketDataField) \
    X(TALVOExchangeStatusRspField) \
    X(TALVOExchangeStatusRtnField) \
    X(TALVOExchangeRateRspField) \
    X(TALVOQryTradeCodeRtnField) \
    X(TALVOReqTransferField) \
    X(TALVOQryTransferBankField) \
    X(TALVOQryTransferSerialField) \
    X(TALVOTransferRspField) \
    X(TALVOTransferRtnField) \
    X(TALVORepealRtnField) \
    X(TALVOTransferBankRspField) \
    X(TALVOTransferSerialRspField) \
    X(TALVOBillConfirmField) \
    X(TALVOQryBillField) \
    X(TALVOQryBillConfirmField) \
    X(TALVOQryTradingNoticeField) \
    X(TALVOResetPwdField) \
    X(TALVOProductField) \
    X(TALVOQryQuoteNoticeField) \
    X(TALVOQryForQuoteField) \
    X(TALVOBillConfirmRspField) \
    X(TALVOQryBillRtnField) \
    X(TALVOQryBillConfirmRspField) \
    X(TALVOQryTradingNoticeRtnField) \
    X(TALVOTradingNoticeInfoField) \
    X(TALVOResetPwdRspField) \
    X(TALVOProductRtnField) \
    X(TALVOEquityComputModeRtnField) \
    X(TALVOQryQuoteNoticeRtnField) \
    X(TALVOQryForQuoteRtnField) \
    X(TALVOCustomMarketDataField)
// clang-format on

// Decoders zero records with memset and hand them across the library boundary;
// that needs plain structures in the global namespace.
#define TALVO_CHECK_PLAIN(T)                                                               \
    static_assert(std::is_standard_layout<T>::value, #T " must be standard layout");       \
    static_assert(std::is_trivially_copyable<T>::value, #T " must be trivially copyable"); \
    static_assert(std::is_trivially_default_constructible<T>::value, #T " must be trivial");
// Applies the three static_asserts to each listed record, so any record that is not plain fails to
// compile.
TALVO_ALL_RECORDS(TALVO_CHECK_PLAIN)
#undef TALVO_CHECK_PLAIN

#define TALVO_COUNT_ONE(T) +1
constexpr int kRecordCount = 0 TALVO_ALL_RECORDS(TALVO_COUNT_ONE);
#undef TALVO_COUNT_ONE
// Each list entry expands to +1, so kRecordCount is 0 plus one per entry. Adding or removing an
// entry without changing 93 stops the build.
static_assert(kRecordCount == 93, "every API record is listed once");

// sizeof does not evaluate its operand, so the null pointer is never dereferenced. Only the
// member's declared size is taken.
#define MEMBER_SIZE(T, m) sizeof(static_cast<T*>(nullptr)->m)

// Fixed byte sizes of five records. A member added or resized in any of them changes its size and
// fails here.
TEST(RecordsTest, FixedSizesMatchTheWireAgreements) {
    EXPECT_EQ(sizeof(TALVOExchangeStatusRtnField), 336u);
    EXPECT_EQ(sizeof(TALVOQryTradeCodeRtnField), 56u);
    EXPECT_EQ(sizeof(TALVOQryTradingNoticeRtnField), 784u);
    EXPECT_EQ(sizeof(TALVOTradingNoticeInfoField), 772u);
    EXPECT_EQ(sizeof(TALVODepthMarketDataField), 488u);
}

TEST(RecordsTest, DepthLevelsTwoToFiveFollowLevelOneIn128Bytes) {
    using D = TALVODepthMarketDataField;
    // Level 2 starts 8 bytes after AskVolume1. Each of the 16 level-2 to level-5 members takes 8
    // bytes: i = 5, BidVolume3, must sit at base + 40, and extraPrice at base + 128.
    const size_t base = offsetof(D, AskVolume1) + 8;  // an int and its 4 bytes of alignment
    struct Level {
        const char* name;
        size_t offset;
    };
    const Level levels[] = {
        {"BidPrice2", offsetof(D, BidPrice2)}, {"BidVolume2", offsetof(D, BidVolume2)},
        {"AskPrice2", offsetof(D, AskPrice2)}, {"AskVolume2", offsetof(D, AskVolume2)},
        {"BidPrice3", offsetof(D, BidPrice3)}, {"BidVolume3", offsetof(D, BidVolume3)},
        {"AskPrice3", offsetof(D, AskPrice3)}, {"AskVolume3", offsetof(D, AskVolume3)},
        {"BidPrice4", offsetof(D, BidPrice4)}, {"BidVolume4", offsetof(D, BidVolume4)},
        {"AskPrice4", offsetof(D, AskPrice4)}, {"AskVolume4", offsetof(D, AskVolume4)},
        {"BidPrice5", offsetof(D, BidPrice5)}, {"BidVolume5", offsetof(D, BidVolume5)},
        {"AskPrice5", offsetof(D, AskPrice5)}, {"AskVolume5", offsetof(D, AskVolume5)},
    };
    for (size_t i = 0; i < sizeof(levels) / sizeof(levels[0]); ++i) {
        EXPECT_EQ(levels[i].offset, base + 8 * i) << levels[i].name;
    }
    EXPECT_EQ(offsetof(D, extraPrice), base + 128);
    // Absolute offsets pin level 1 and UpdateTime, so a shift before them cannot hide behind the
    // relative checks.
    EXPECT_EQ(offsetof(D, UpdateTime), 280u);
    EXPECT_EQ(offsetof(D, BidPrice1), 304u);
}

// The error record is shared by both libraries and every answer callback.
TEST(RecordsTest, ErrorRecordLayout) {
    using E = TALVOErrorRtnField;
    // errorMsg runs from 56 to 120, which matches its 64-byte width below. instrumentID starts at
    // 120, and with the record size of 184 it has 64 bytes.
    EXPECT_EQ(offsetof(E, requestID), 0u);
    EXPECT_EQ(offsetof(E, sessionID), 8u);
    EXPECT_EQ(offsetof(E, accountID), 16u);
    EXPECT_EQ(offsetof(E, nErrorID), 32u);
    EXPECT_EQ(offsetof(E, zphOrderID), 40u);
    EXPECT_EQ(offsetof(E, localOrderID), 48u);
    EXPECT_EQ(offsetof(E, errorMsg), 56u);
    EXPECT_EQ(offsetof(E, instrumentID), 120u);
    EXPECT_EQ(sizeof(E), 184u);
}

// Widths decide where decoded texts are cut (width less one characters survive)
// and what a request may carry; a wrong width changes behaviour silently.
TEST(RecordsTest, TextWidths) {
    // Each entry pairs the compiled member size with the agreed width. The description names the
    // record and member that failed.
    struct Width {
        const char* what;
        size_t actual;
        size_t expected;
    };
    // A quoteID of width 33 keeps 32 characters, which matches the cut seen in the
    // failed-cancellation return.
    const Width widths[] = {
        {"login accountID", MEMBER_SIZE(TALVOUserLoginField, accountID), 13},
        {"login passwd", MEMBER_SIZE(TALVOUserLoginField, passwd), 41},
        {"login answer errorMsg", MEMBER_SIZE(TALVOUserLoginInfoRtnField, errorMsg), 64},
        {"login answer DCEtime", MEMBER_SIZE(TALVOUserLoginInfoRtnField, DCEtime), 256},
        {"trading day date", MEMBER_SIZE(TALVOTradingDayRtnField, date), 13},
        {"error errorMsg", MEMBER_SIZE(TALVOErrorRtnField, errorMsg), 64},
        {"order instrumentID", MEMBER_SIZE(TALVOInsertOrderField, instrumentID), 64},
        {"order customCategory", MEMBER_SIZE(TALVOInsertOrderField, customCategory), 32},
        {"order orderProperty", MEMBER_SIZE(TALVOInsertOrderField, orderProperty), 1},
        {"cancel exchangeID", MEMBER_SIZE(TALVOCancelOrderField, exchangeID), 8},
        {"trade adjustmentInfo", MEMBER_SIZE(TALVOMatchRtnField, adjustmentInfo), 64},
        {"quote quoteID", MEMBER_SIZE(TALVOQuoteInsertField, quoteID), 33},
        {"quote entrusTeller", MEMBER_SIZE(TALVOQuoteRtnField, entrusTeller), 41},
        {"quote trade largeMarginDirect", MEMBER_SIZE(TALVOQuoteMatchRtnField, largeMarginDirect),
         128},
        {"arbitrage reservedText2", MEMBER_SIZE(TALVOArbitrageField, reservedText2), 16},
        {"profit/loss validate", MEMBER_SIZE(TALVOProfitLossField, validate), 64},
        {"instrument VarietyName", MEMBER_SIZE(TALVOExchangeInstrumentRtnField, VarietyName), 31},
        {"instrument maturity", MEMBER_SIZE(TALVOExchangeInstrumentRtnField, instrumentMaturity),
         12},
        {"exchange rate currency", MEMBER_SIZE(TALVOQryExchangeRateField, fromCurrencyID), 4},
        {"exchange status enterTime", MEMBER_SIZE(TALVOExchangeStatusRtnField, enterTime), 256},
        {"transfer bankAccount", MEMBER_SIZE(TALVOReqTransferField, bankAccount), 41},
        {"transfer serial remark", MEMBER_SIZE(TALVOTransferSerialRspField, remark), 256},
        {"bill message", MEMBER_SIZE(TALVOQryBillRtnField, message), 1024},
        {"notice noticeMessage", MEMBER_SIZE(TALVOQryTradingNoticeRtnField, noticeMessage), 501},
        {"product productID", MEMBER_SIZE(TALVOProductRtnField, productID), 33},
        {"product reservedText1", MEMBER_SIZE(TALVOProductRtnField, reservedText1), 20},
        {"custom md instrumentID", MEMBER_SIZE(TALVOCustomMarketDataField, instrumentID), 72},
    };
    // Every width is checked even after a failure, so a single run reports all mismatched members.
    for (const Width& w : widths) EXPECT_EQ(w.actual, w.expected) << w.what;
}

// Integer widths: long members are 64-bit, short members 16-bit.
TEST(RecordsTest, IntegerWidths) {
    // Expects localOrderID to be 8 bytes, buySellType 2 and openCloseType 4, so a member retyped
    // between int, short and long widths fails here.
    EXPECT_EQ(MEMBER_SIZE(TALVOInsertOrderField, localOrderID), 8u);
    EXPECT_EQ(MEMBER_SIZE(TALVOInsertOrderField, buySellType), 2u);
    EXPECT_EQ(MEMBER_SIZE(TALVOInsertOrderField, openCloseType), 4u);
    EXPECT_EQ(MEMBER_SIZE(TALVOUserLoginField, companyID), 2u);
    EXPECT_EQ(MEMBER_SIZE(TALVOUserLogoutField, sessionID), 4u);
    EXPECT_EQ(MEMBER_SIZE(TALVOMatchRtnField, matchType), 8u);
    EXPECT_EQ(MEMBER_SIZE(TALVOExchangeStatusRtnField, enterReason), 2u);
}

// Memory order where the record does not follow the line order.
TEST(RecordsTest, MemberOrderOfTwoColumnAndReorderedRecords) {
    using O = TALVOOrderCommRtnField;
    // In this record, members of the left column are laid out before those of the right column.
    EXPECT_LT(offsetof(O, speculator), offsetof(O, commTime));  // left column before right
    EXPECT_LT(offsetof(O, orderType), offsetof(O, orderProperty));
    using P = TALVOPositionInfoRtnField;
    EXPECT_LT(offsetof(P, exchangeID), offsetof(P, instrumentID));
    using S = TALVOExchangeStatusRtnField;
    EXPECT_LT(offsetof(S, instrumentID), offsetof(S, exchangeStatus));
    // enterReason at 332 is 2 bytes wide, as IntegerWidths shows. That ends at 334, and alignment
    // pads it to the record size of 336 checked earlier.
    EXPECT_EQ(offsetof(S, enterReason), 332u);
}

}  // namespace
