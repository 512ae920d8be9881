// Handlers of messages whose requests and answers this library does not decode
// yet: their lines are dropped. Each moves to its own file when it is built.
#include "trader/tasks/CRecvTask.h"

namespace TALVOAPI {

#define TALVO_DROPPING_HANDLER(name) \
    void CRecvTask::name(char*, int) {}

TALVO_DROPPING_HANDLER(RtnQuoteInsertOrder)
TALVO_DROPPING_HANDLER(RtnQuoteCancelOrder)
TALVO_DROPPING_HANDLER(RtnQuoteMatchedInfo)
TALVO_DROPPING_HANDLER(RtnErrQuoteCancel)
TALVO_DROPPING_HANDLER(RspQuoteInsertOrder)
TALVO_DROPPING_HANDLER(RspQuoteCancelOrder)
TALVO_DROPPING_HANDLER(RtnPricesTrigger)
TALVO_DROPPING_HANDLER(RtnExtOrderInfo)
TALVO_DROPPING_HANDLER(RspExtInsertOrder)
TALVO_DROPPING_HANDLER(RspExtCancelOrder)
TALVO_DROPPING_HANDLER(RspQryPricesTrigger)
TALVO_DROPPING_HANDLER(RspQryMatchTrigger)
TALVO_DROPPING_HANDLER(RspQryProfitLoss)
TALVO_DROPPING_HANDLER(RspQryArbitrage)

}  // namespace TALVOAPI
