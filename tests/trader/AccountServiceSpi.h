// A recording callback object for transfers, bills, notices and account maintenance: each
// callback becomes one text line ("OnRspQryBill req=3 acc=... last=1 err=null") and the
// transfer and notice records are kept whole for the tests that look at every member.
#pragma once

#include <string>
#include <vector>

#include "RecordingSpi.h"

namespace talvo::test {

class AccountServiceSpi : public RecordingSpi {
  public:
    static std::string last(bool b) { return std::string(" last=") + (b ? "1 " : "0 "); }
    static std::string transferRsp(const TALVOTransferRspField* r) {
        char buf[256];
        std::snprintf(buf, sizeof buf, "req=%ld acc=%s bank=%s bankAcc=%s amount=%.4f serial=%d ",
                      r->lRequestID, r->accountID, r->bankID, r->bankAccount, r->tradeAmount,
                      r->serialNumber);
        return buf;
    }
    static std::string transferRtn(const TALVOTransferRtnField* r) {
        char buf[256];
        std::snprintf(buf, sizeof buf,
                      "req=%ld acc=%s bank=%s bankAcc=%s amount=%.4f serial=%d status=%d ",
                      r->lRequestID, r->accountID, r->bankID, r->bankAccount, r->tradeAmount,
                      r->serialNumber, r->transferStatus);
        return buf;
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
    void OnRtnRepealFromFutureToBankByBank(TALVORepealRtnField* r) override {
        char buf[256];
        std::snprintf(buf, sizeof buf,
                      "OnRtnRepealFromFutureToBankByBank acc=%s bank=%s bankAcc=%s serial=%d "
                      "amount=%.4f status=%d",
                      r->accountID, r->bankID, r->bankAccount, r->serialNumber, r->tradeAmount,
                      r->transferStatus);
        add(buf);
    }
    void OnRspQryTransferBank(TALVOTransferBankRspField* r, TALVOErrorRtnField* e,
                              bool isLast) override {
        add(std::string("OnRspQryTransferBank req=") + std::to_string(r->lRequestID) +
            " acc=" + r->accountID + " bank=" + r->bankID + " bankAcc=" + r->bankAccount +
            " cur=" + r->currency + last(isLast) + error(e));
    }
    void OnRspQryTransferSerial(TALVOTransferSerialRspField* r, TALVOErrorRtnField* e,
                                bool isLast) override {
        char buf[512];
        std::snprintf(buf, sizeof buf,
                      "OnRspQryTransferSerial acc=%s bank=%s bankAcc=%s cur=%s serial=%d type=%d "
                      "amount=%.4f fee=%.4f status=%d remark=%s",
                      r->accountID, r->bankID, r->bankAccount, r->currency, r->serialNumber,
                      r->transferType, r->tradeAmount, r->fee, r->transferStatus, r->remark);
        add(buf + last(isLast) + error(e));
    }

    void OnRspBillConfirm(TALVOBillConfirmRspField* r, TALVOErrorRtnField* e) override {
        add("OnRspBillConfirm req=" + std::to_string(r->lRequestID) + " acc=" + r->accountID +
            " flag=" + std::to_string(r->confirmFlag) + " " + error(e));
    }
    void OnRspQryBill(TALVOQryBillRtnField* r, TALVOErrorRtnField* e, bool isLast) override {
        bills.emplace_back(r->message);
        add("OnRspQryBill req=" + std::to_string(r->lRequestID) + " acc=" + r->accountID +
            " len=" + std::to_string(std::strlen(r->message)) + last(isLast) + error(e));
    }
    void OnRspQryBillConfirm(TALVOQryBillConfirmRspField* r, TALVOErrorRtnField* e) override {
        add("OnRspQryBillConfirm req=" + std::to_string(r->lRequestID) + " acc=" + r->accountID +
            " date=" + r->date + " time=" + std::to_string(std::strlen(r->confirmTime)) + " " +
            error(e));
    }
    void OnRspQryTradingNotice(TALVOQryTradingNoticeRtnField* r, TALVOErrorRtnField* e,
                               bool isLast) override {
        add("OnRspQryTradingNotice req=" + std::to_string(r->lRequestID) + " acc=" + r->accountID +
            " title=" + r->noticeTitle + " type=" + std::to_string(r->noticeType) +
            " msg=" + r->noticeMessage + last(isLast) + error(e));
    }
    void OnRtnTradingNotice(TALVOTradingNoticeInfoField* r) override {
        notices.push_back(*r);
        add(std::string("OnRtnTradingNotice acc=") + r->accountID + " title=" + r->noticeTitle +
            " type=" + std::to_string(r->noticeType) +
            " len=" + std::to_string(std::strlen(r->noticeMessage)));
    }
    void OnRspResetPassword(TALVOResetPwdRspField* r, TALVOErrorRtnField* e) override {
        add("OnRspResetPassword req=" + std::to_string(r->lRequestID) + " acc=" + r->accountID +
            " state=" + std::to_string(r->execState) + " " + error(e));
    }
    void OnRspConfirmProductInfo(TALVOProductRtnField* r) override {
        add(std::string("OnRspConfirmProductInfo ") + r->productID + " " + r->vendorID + " " +
            std::to_string(r->reservedLong1) + " " + r->reservedText1 + " " +
            std::to_string(r->reservedInt1));
    }
    void OnRspEquityComputMode(TALVOEquityComputModeRtnField* r) override {
        add("OnRspEquityComputMode req=" + std::to_string(r->lRequestID) +
            " mode=" + std::to_string(r->computeMode));
    }
    void OnRspQryQuoteNotice(TALVOQryQuoteNoticeRtnField* r, TALVOErrorRtnField* e,
                             bool isLast) override {
        add("OnRspQryQuoteNotice req=" + std::to_string(r->lRequestID) + " quote=" + r->quoteID +
            " exch=" + r->exchangeID + " inst=" + r->instrumentID + " type=" +
            std::to_string(r->noticeType) + " time=" + r->noticeTime + last(isLast) + error(e));
    }
    void OnRspQryForQuote(TALVOQryForQuoteRtnField* r, TALVOErrorRtnField* e,
                          bool isLast) override {
        add("OnRspQryForQuote req=" + std::to_string(r->lRequestID) + " acc=" + r->accountID +
            " zph=" + std::to_string(r->zphOrderID) + " inst=" + r->instrumentID +
            " exch=" + r->exchangeID + " time=" + r->forQuoteTime +
            " status=" + std::to_string(r->orderStatus) + last(isLast) + error(e));
    }

    // Written on the callback thread; read by the test after waiting for the callback's line.
    std::vector<std::string> bills;
    std::vector<TALVOTradingNoticeInfoField> notices;
};

}  // namespace talvo::test
