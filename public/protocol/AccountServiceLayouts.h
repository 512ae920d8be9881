// Wire layouts of the bill, notice and account-maintenance answers, in wire order. A
// last-record flag after a layout is read (and written by the simulator) by its field
// number. The front simulator encodes its lines with the same layouts.
#pragma once

#include <cstddef>

#include "public/wire/MessageLayout.h"
#include "talvo/TALVOApiStruct.h"

namespace TALVOAPI {

// The bill-confirm answer has three fields with no last-record flag field defined. confirmFlag is
// a member decoded from field 3.
inline constexpr auto kBillConfirmAnswerLayout =
    MakeLayout<TALVOBillConfirmRspField>(TALVO_FIELD(TALVOBillConfirmRspField, lRequestID),
                                         TALVO_FIELD(TALVOBillConfirmRspField, accountID),
                                         TALVO_FIELD(TALVOBillConfirmRspField, confirmFlag));

// The layout covers only fields 1 to 3. The flag is a fourth field after the layout, so the
// decoder never stores it and the reader fetches it by kBillFlagField.
inline constexpr auto kBillAnswerLayout = MakeLayout<TALVOQryBillRtnField>(
    TALVO_FIELD(TALVOQryBillRtnField, lRequestID), TALVO_FIELD(TALVOQryBillRtnField, accountID),
    TALVO_FIELD(TALVOQryBillRtnField, message));
// This is one past the three-entry kBillAnswerLayout. Adding a member to that layout would make
// field 4 a member and require moving this number.
inline constexpr size_t kBillFlagField = 4;

// The bill-confirm query answer maps four fields in order: request, account, date and confirm
// time. No flag number is defined for it here.
inline constexpr auto kBillConfirmQueryLayout =
    MakeLayout<TALVOQryBillConfirmRspField>(TALVO_FIELD(TALVOQryBillConfirmRspField, lRequestID),
                                            TALVO_FIELD(TALVOQryBillConfirmRspField, accountID),
                                            TALVO_FIELD(TALVOQryBillConfirmRspField, date),
                                            TALVO_FIELD(TALVOQryBillConfirmRspField, confirmTime));

// 1058: account|title|type|message|(not kept)|request
inline constexpr auto kTradingNoticeAnswerLayout = MakeLayout<TALVOQryTradingNoticeRtnField>(
    TALVO_FIELD(TALVOQryTradingNoticeRtnField, accountID),
    TALVO_FIELD(TALVOQryTradingNoticeRtnField, noticeTitle),
    TALVO_FIELD(TALVOQryTradingNoticeRtnField, noticeType),
    TALVO_FIELD(TALVOQryTradingNoticeRtnField, noticeMessage), TALVO_SKIP,
    TALVO_FIELD(TALVOQryTradingNoticeRtnField, lRequestID));

// 1060: account|title|type|message
inline constexpr auto kTradingNoticeReturnLayout = MakeLayout<TALVOTradingNoticeInfoField>(
    TALVO_FIELD(TALVOTradingNoticeInfoField, accountID),
    TALVO_FIELD(TALVOTradingNoticeInfoField, noticeTitle),
    TALVO_FIELD(TALVOTradingNoticeInfoField, noticeType),
    TALVO_FIELD(TALVOTradingNoticeInfoField, noticeMessage));

// The reset-password answer's outcome travels in field 3 as execState, after the request and
// account.
inline constexpr auto kResetPasswordAnswerLayout = MakeLayout<TALVOResetPwdRspField>(
    TALVO_FIELD(TALVOResetPwdRspField, lRequestID), TALVO_FIELD(TALVOResetPwdRspField, accountID),
    TALVO_FIELD(TALVOResetPwdRspField, execState));

// Unlike the other answers in this file, the product answer starts with productID and has no
// request ID among its five fields. Fields 3 to 5 go to the reserved members in the order listed.
inline constexpr auto kProductAnswerLayout = MakeLayout<TALVOProductRtnField>(
    TALVO_FIELD(TALVOProductRtnField, productID), TALVO_FIELD(TALVOProductRtnField, vendorID),
    TALVO_FIELD(TALVOProductRtnField, reservedLong1),
    TALVO_FIELD(TALVOProductRtnField, reservedText1),
    TALVO_FIELD(TALVOProductRtnField, reservedInt1));

// The equity-mode answer has two fields: request ID, then computeMode.
inline constexpr auto kEquityModeAnswerLayout = MakeLayout<TALVOEquityComputModeRtnField>(
    TALVO_FIELD(TALVOEquityComputModeRtnField, lRequestID),
    TALVO_FIELD(TALVOEquityComputModeRtnField, computeMode));

// 1137: quote|exchange|instrument|type|time|request|last flag
inline constexpr auto kQuoteNoticeAnswerLayout =
    MakeLayout<TALVOQryQuoteNoticeRtnField>(TALVO_FIELD(TALVOQryQuoteNoticeRtnField, quoteID),
                                            TALVO_FIELD(TALVOQryQuoteNoticeRtnField, exchangeID),
                                            TALVO_FIELD(TALVOQryQuoteNoticeRtnField, instrumentID),
                                            TALVO_FIELD(TALVOQryQuoteNoticeRtnField, noticeType),
                                            TALVO_FIELD(TALVOQryQuoteNoticeRtnField, noticeTime),
                                            TALVO_FIELD(TALVOQryQuoteNoticeRtnField, lRequestID));
// kQuoteNoticeAnswerLayout has six entries, ending with lRequestID, so the flag is the seventh
// field and stays outside the layout.
inline constexpr size_t kQuoteNoticeFlagField = 7;

// 1138: request|account|order|instrument|exchange|time|status|last flag
inline constexpr auto kForQuoteQueryAnswerLayout =
    MakeLayout<TALVOQryForQuoteRtnField>(TALVO_FIELD(TALVOQryForQuoteRtnField, lRequestID),
                                         TALVO_FIELD(TALVOQryForQuoteRtnField, accountID),
                                         TALVO_FIELD(TALVOQryForQuoteRtnField, zphOrderID),
                                         TALVO_FIELD(TALVOQryForQuoteRtnField, instrumentID),
                                         TALVO_FIELD(TALVOQryForQuoteRtnField, exchangeID),
                                         TALVO_FIELD(TALVOQryForQuoteRtnField, forQuoteTime),
                                         TALVO_FIELD(TALVOQryForQuoteRtnField, orderStatus));
// kForQuoteQueryAnswerLayout has seven entries, ending with orderStatus, which makes the flag
// field 8.
inline constexpr size_t kForQuoteQueryFlagField = 8;

}  // namespace TALVOAPI
