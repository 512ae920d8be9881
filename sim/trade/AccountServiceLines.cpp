// Transfer, bill and notice lines and the control actions (see AccountServiceLines.h).
#include "sim/trade/AccountServiceLines.h"

#include "public/protocol/AccountServiceLayouts.h"
#include "public/protocol/LayoutParts.h"
#include "public/protocol/MessageCodes.h"
#include "public/protocol/TransferLayouts.h"
#include "public/wire/FieldEncoder.h"
#include "sim/net/SimLog.h"
#include "sim/trade/TradeFront.h"
#include "sim/trade/TradeLines.h"

namespace talvo::sim {

namespace trade_code = TALVOAPI::trade_code;

namespace {

using TALVOAPI::EncodeFields;
using TALVOAPI::FieldEncoder;

// Turns the encoder's result into the line: a negative length gives an empty string, so every
// builder below returns "" rather than a string built from an invalid count.
std::string finished(char* buffer, int length) {
    return length < 0 ? std::string() : std::string(buffer, static_cast<size_t>(length));
}

// Copies a desk record into the 1066 return record, turning the status into its integer value; the
// request number is the one the record carries.
TALVOTransferRtnField returnRecord(const TransferDesk::Record& r) {
    TALVOTransferRtnField rtn{};
    copyText(rtn.accountID, r.account);
    copyText(rtn.bankID, r.bankID);
    copyText(rtn.bankAccount, r.bankAccount);
    rtn.tradeAmount = r.amount;
    rtn.serialNumber = r.serial;
    rtn.transferStatus = static_cast<int>(r.status);
    rtn.lRequestID = r.requestID;
    return rtn;
}

}  // namespace

// The line is the code, the head fields of the error record, the direction, the tail fields, then
// a literal "err" as the last field. The direction is written by hand between the two field
// groups, so it lands at the position the layout gives it.
std::string transferErrorLine(int code, int direction, const TALVOErrorRtnField& error) {
    char buffer[1024];
    FieldEncoder enc(buffer, sizeof buffer);
    enc.AddCode(code);
    EncodeFields(TALVOAPI::kTransferErrorHead, error, enc);
    enc.AddInt(direction);
    EncodeFields(TALVOAPI::kTransferErrorTail, error, enc);
    enc.AddText("err");
    return finished(buffer, enc.Finish());
}

// The 1063 answer to the caller's own transfer, built like the error line: head fields, the
// record's direction, then tail fields.
std::string transferAnswerLine(const TransferDesk::Record& r) {
    TALVOTransferRspField rsp{};
    copyText(rsp.bankID, r.bankID);
    copyText(rsp.bankAccount, r.bankAccount);
    copyText(rsp.accountID, r.account);
    rsp.tradeAmount = r.amount;
    rsp.serialNumber = r.serial;
    rsp.lRequestID = r.requestID;
    char buffer[1024];
    FieldEncoder enc(buffer, sizeof buffer);
    enc.AddCode(trade_code::kTransferMoney);
    EncodeFields(TALVOAPI::kTransferAnswerHead, rsp, enc);
    enc.AddInt(r.direction);
    EncodeFields(TALVOAPI::kTransferAnswerTail, rsp, enc);
    return finished(buffer, enc.Finish());
}

// The 1066 return has the same head, direction and tail shape as the 1063 answer, filled through
// returnRecord.
std::string transferReturnLine(const TransferDesk::Record& r) {
    TALVOTransferRtnField rtn = returnRecord(r);
    char buffer[1024];
    FieldEncoder enc(buffer, sizeof buffer);
    enc.AddCode(trade_code::kTransferReturn);
    EncodeFields(TALVOAPI::kTransferReturnHead, rtn, enc);
    enc.AddInt(r.direction);
    EncodeFields(TALVOAPI::kTransferReturnTail, rtn, enc);
    return finished(buffer, enc.Finish());
}

// Unlike the lines above, every field of the repeal sits in the record, so the shared
// encodeTradeLine builds it from one layout.
std::string repealLine(const TransferDesk::Record& r) {
    TALVORepealRtnField rtn{};
    copyText(rtn.accountID, r.account);
    copyText(rtn.bankID, r.bankID);
    copyText(rtn.bankAccount, r.bankAccount);
    rtn.serialNumber = r.serial;
    rtn.tradeAmount = r.amount;
    rtn.transferStatus = static_cast<int>(r.status);
    return encodeTradeLine(TALVOAPI::kRepealReturnLayout, trade_code::kRepealReturn, rtn);
}

// One line per linked bank account. bankDate is the local date at the time of the call, and the
// trailing flag is 1 only on the caller's final line, which tells the client that the list has
// ended.
std::string transferBankLine(long requestID, const SimBankLink& link, bool last) {
    TALVOTransferBankRspField rsp{};
    rsp.lRequestID = requestID;
    copyText(rsp.accountID, link.account);
    copyText(rsp.bankID, link.bankID);
    copyText(rsp.bankAccount, link.bankAccount);
    copyText(rsp.currency, link.currency);
    copyText(rsp.bankDate, localDateText());
    char buffer[1024];
    FieldEncoder enc(buffer, sizeof buffer);
    enc.AddCode(trade_code::kQryTransferBank);
    EncodeFields(TALVOAPI::kTransferBankAnswerLayout, rsp, enc);
    enc.AddInt(last ? 1 : 0);
    return finished(buffer, enc.Finish());
}

// The request number is written before the layout fields here. The fee is always 0, and the remark
// is "done" for a Done record and "repealed" for any other status.
std::string transferSerialLine(long requestID, const TransferDesk::Record& r, bool last) {
    TALVOTransferSerialRspField rsp{};
    copyText(rsp.accountID, r.account);
    copyText(rsp.bankID, r.bankID);
    copyText(rsp.bankAccount, r.bankAccount);
    copyText(rsp.currency, r.currency);
    rsp.serialNumber = r.serial;
    rsp.transferType = r.direction;
    rsp.tradeAmount = r.amount;
    rsp.fee = 0;
    rsp.transferStatus = static_cast<int>(r.status);
    copyText(rsp.remark, r.status == TransferDesk::Status::Done ? "done" : "repealed");
    copyText(rsp.transferTime, r.time);
    char buffer[1024];
    FieldEncoder enc(buffer, sizeof buffer);
    enc.AddCode(trade_code::kQryTransferSerial);
    enc.AddInt(requestID);
    EncodeFields(TALVOAPI::kTransferSerialAnswerLayout, rsp, enc);
    enc.AddInt(last ? 1 : 0);
    return finished(buffer, enc.Finish());
}

// The buffer is twice the size of the others because the bill text alone may reach 1,023
// characters.
std::string billLine(long requestID, const std::string& account, const std::string& text,
                     bool last) {
    TALVOQryBillRtnField rsp{};
    rsp.lRequestID = requestID;
    copyText(rsp.accountID, account);
    copyText(rsp.message, text);
    char buffer[2048];
    FieldEncoder enc(buffer, sizeof buffer);
    enc.AddCode(trade_code::kQryBill);
    EncodeFields(TALVOAPI::kBillAnswerLayout, rsp, enc);
    enc.AddInt(last ? 1 : 0);
    return finished(buffer, enc.Finish());
}

std::string noticeReturnLine(const std::string& account, const SimNotice& notice) {
    TALVOTradingNoticeInfoField rtn{};
    copyText(rtn.accountID, account);
    copyText(rtn.noticeTitle, notice.title);
    copyText(rtn.noticeMessage, notice.message);
    rtn.noticeType = notice.type;
    return encodeTradeLine(TALVOAPI::kTradingNoticeReturnLayout, trade_code::kTradingNoticeReturn,
                           rtn);
}

// The desk's repeal returns the record, or nothing for an unknown or not repealable serial. The
// one encoded line goes only to sessions whose account equals the record's, and the log entry is
// written after the sends.
bool repealTransfer(TradeFront& front, int serial) {
    auto record = front.transfers().repeal(serial);
    if (!record) return false;
    std::string line = repealLine(*record);
    for (const SessionInfo& s : front.sessions()) {
        if (s.account == record->account) front.send(s.id, line);
    }
    simLog("trade: transfer %d of %s repealed by the bank", serial, record->account.c_str());
    return true;
}

// The title and message are cleaned and cut before they are stored, so the stored notice and the
// sent one match. Sessions with an empty account are skipped, and the count includes only the
// sends that returned true.
size_t pushTradingNotice(TradeFront& front, const SimNotice& given) {
    SimNotice notice{given.type, lineSafeText(given.title, 255), lineSafeText(given.message, 1000)};
    front.services().addNotice(notice);
    size_t sent = 0;
    for (const SessionInfo& s : front.sessions()) {
        if (s.account.empty()) continue;
        sent += front.send(s.id, noticeReturnLine(s.account, notice)) ? 1 : 0;
    }
    return sent;
}

}  // namespace talvo::sim
