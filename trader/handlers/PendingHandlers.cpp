// Handlers of messages whose requests and answers this library does not decode
// yet: their lines are dropped. Each moves to its own file when it is built.
#include "trader/tasks/CRecvTask.h"

namespace TALVOAPI {

#define TALVO_DROPPING_HANDLER(name) \
    void CRecvTask::name(char*, int) {}

TALVO_DROPPING_HANDLER(RspConfirmProductInfo)
TALVO_DROPPING_HANDLER(RspResetPassword)
TALVO_DROPPING_HANDLER(RspQryTradingNotice)
TALVO_DROPPING_HANDLER(RtnTradingNotice)
TALVO_DROPPING_HANDLER(RspFloatProfitLoss)
TALVO_DROPPING_HANDLER(RspBillConfirm)
TALVO_DROPPING_HANDLER(RspQryBill)
TALVO_DROPPING_HANDLER(RspQryBillConfirm)
TALVO_DROPPING_HANDLER(RspQryQuoteNotice)
TALVO_DROPPING_HANDLER(RspQryForQuote)
TALVO_DROPPING_HANDLER(RspTransferMoneyByFuture)
TALVO_DROPPING_HANDLER(RspQryTransferBank)
TALVO_DROPPING_HANDLER(RspQryTransferSerial)
TALVO_DROPPING_HANDLER(RtnTransferMoneyByFuture)
TALVO_DROPPING_HANDLER(RtnRepealFromFutureToBankByBank)

}  // namespace TALVOAPI
