// A recording callback object for transfers, bills, notices and account maintenance: each
// callback becomes one text line ("OnRspQryBill lRequestID=3 accountID=... last=1 err=null") and
// the transfer and notice records are kept whole for the tests that look at every member.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "RecordingSpi.h"

namespace talvo::test {

// Adds account-service overrides to the recording base. Each override calls add with the callback
// name, chosen members through RecordText, and for responses the last flag and the base's error(e)
// text, so a test can wait for and compare whole lines.
class AccountServiceSpi : public RecordingSpi {
  public:
    // The spaces on both sides let it sit between the record text and the error text, giving "
    // last=1 " or " last=0 ".
    static std::string last(bool b) { return std::string(" last=") + (b ? "1 " : "0 "); }
    // The trailing space separates the record text from the error text. Responses and returns
    // share these members, and only the return adds transferStatus.
    static std::string transferRsp(const TALVOTransferRspField* r) {
        return RecordText(*r, {"lRequestID", "accountID", "bankID", "bankAccount", "tradeAmount",
                               "serialNumber"}) +
               " ";
    }
    static std::string transferRtn(const TALVOTransferRtnField* r) {
        return RecordText(*r, {"lRequestID", "accountID", "bankID", "bankAccount", "tradeAmount",
                               "serialNumber", "transferStatus"}) +
               " ";
    }

    void OnRspFromBankToFutureByFuture(TALVOTransferRspField* r, TALVOErrorRtnField* e) override {
        add("OnRspFromBankToFutureByFuture " + transferRsp(r) + error(e));
    }
    void OnRspFromFutureToBankByFuture(TALVOTransferRspField* r, TALVOErrorRtnField* e) override {
        add("OnRspFromFutureToBankByFuture " + transferRsp(r) + error(e));
    }
    void OnRtnFromBankToFutureByFuture(TALVOTransferRtnField* r, TALVOErrorRtnField* e) override {
        add("OnRtnFromBankToFutureByFuture " + transferRtn(r) + error(e));
    }
    void OnRtnFromFutureToBankByFuture(TALVOTransferRtnField* r, TALVOErrorRtnField* e) override {
        add("OnRtnFromFutureToBankByFuture " + transferRtn(r) + error(e));
    }
    // A bank-side repeal has no error or last flag, so its line ends with the record text.
    void OnRtnRepealFromFutureToBankByBank(TALVORepealRtnField* r) override {
        add("OnRtnRepealFromFutureToBankByBank " +
            RecordText(*r, {"accountID", "bankID", "bankAccount", "serialNumber", "tradeAmount",
                            "transferStatus"}));
    }
    void OnRspQryTransferBank(TALVOTransferBankRspField* r, TALVOErrorRtnField* e,
                              bool isLast) override {
        add("OnRspQryTransferBank " +
            RecordText(*r, {"lRequestID", "accountID", "bankID", "bankAccount", "currency"}) +
            last(isLast) + error(e));
    }
    void OnRspQryTransferSerial(TALVOTransferSerialRspField* r, TALVOErrorRtnField* e,
                                bool isLast) override {
        add("OnRspQryTransferSerial " +
            RecordText(*r, {"accountID", "bankID", "bankAccount", "currency", "serialNumber",
                            "transferType", "tradeAmount", "fee", "transferStatus", "remark"}) +
            last(isLast) + error(e));
    }

    void OnRspBillConfirm(TALVOBillConfirmRspField* r, TALVOErrorRtnField* e) override {
        add("OnRspBillConfirm " + RecordText(*r, {"lRequestID", "accountID", "confirmFlag"}) + " " +
            error(e));
    }
    void OnRspQryBill(TALVOQryBillRtnField* r, TALVOErrorRtnField* e, bool isLast) override {
        // The whole message is kept here because the line shows only its strlen.
        bills.emplace_back(r->message);
        add("OnRspQryBill " + RecordText(*r, {"lRequestID", "accountID"}) +
            " len=" + std::to_string(std::strlen(r->message)) + last(isLast) + error(e));
    }
    void OnRspQryBillConfirm(TALVOQryBillConfirmRspField* r, TALVOErrorRtnField* e) override {
        // confirmTime appears only as its length, so a test can check that a time is present
        // without matching a varying value.
        add("OnRspQryBillConfirm " + RecordText(*r, {"lRequestID", "accountID", "date"}) +
            " time=" + std::to_string(std::strlen(r->confirmTime)) + " " + error(e));
    }
    void OnRspQryTradingNotice(TALVOQryTradingNoticeRtnField* r, TALVOErrorRtnField* e,
                               bool isLast) override {
        add("OnRspQryTradingNotice " +
            RecordText(*r,
                       {"lRequestID", "accountID", "noticeTitle", "noticeType", "noticeMessage"}) +
            last(isLast) + error(e));
    }
    void OnRtnTradingNotice(TALVOTradingNoticeInfoField* r) override {
        // The notice is copied before its line is added, so a test that has seen the line finds
        // the record already stored.
        notices.push_back(*r);
        add("OnRtnTradingNotice " + RecordText(*r, {"accountID", "noticeTitle", "noticeType"}) +
            " len=" + std::to_string(std::strlen(r->noticeMessage)));
    }
    void OnRspResetPassword(TALVOResetPwdRspField* r, TALVOErrorRtnField* e) override {
        // No member names are given, so RecordText lists every member in declaration order.
        add("OnRspResetPassword " + RecordText(*r) + " " + error(e));
    }
    void OnRspConfirmProductInfo(TALVOProductRtnField* r) override {
        add("OnRspConfirmProductInfo " + RecordText(*r));
    }
    void OnRspEquityComputMode(TALVOEquityComputModeRtnField* r) override {
        add("OnRspEquityComputMode " + RecordText(*r));
    }
    void OnRspQryQuoteNotice(TALVOQryQuoteNoticeRtnField* r, TALVOErrorRtnField* e,
                             bool isLast) override {
        add("OnRspQryQuoteNotice " + RecordText(*r) + last(isLast) + error(e));
    }
    void OnRspQryForQuote(TALVOQryForQuoteRtnField* r, TALVOErrorRtnField* e,
                          bool isLast) override {
        add("OnRspQryForQuote " + RecordText(*r) + last(isLast) + error(e));
    }

    // Written on the callback thread; read by the test after waiting for the callback's line.
    std::vector<std::string> bills;
    std::vector<TALVOTradingNoticeInfoField> notices;
};

}  // namespace talvo::test
