// The receive side and the dispatcher with every message handler of the trader
// library. run() reads what the current front connection holds and dispatches
// each whole line at once; it, runIn() and the handlers run only on the callback
// thread (CCallBackTask derives from this class and calls run() between waits).
#pragma once

#include <apr_network_io.h>

#include "public/link/FrontReader.h"
#include "public/link/LineReader.h"
#include "public/protocol/DataNode.h"
#include "public/threadpool/ThreadPool.h"

namespace TALVOZEPHRAAPI {
class TALVOTraderSpi;
}

namespace TALVOAPI {

class CSessionHandle;

class CRecvTask : public CAbstractTask {
  public:
    explicit CRecvTask(CSessionHandle* session);
    ~CRecvTask() override = default;

    // Takes up the connection Init made current (a new connection starts a new
    // line), then reads what it holds, a bounded amount, dispatching each line.
    // Returns true when it read something.
    void run(void* arg) override;
    bool receive();
    // The file descriptor to wait on; -1 while there is no live connection.
    int socketFd() const { return link_.fd(); }
    // Gives up the connection on exit: closes it unless it is still current.
    void retire();

    // Dispatches one line (NUL-terminated, without "\r\n") to its handler.
    void runIn(char* line, int length);

  protected:
    CSessionHandle* session_;
    TALVOZEPHRAAPI::TALVOTraderSpi* spi_ = nullptr;  // callback object of the current dispatch
    LineReader reader_;                              // raw buffers queued by hand (tests)

  private:
    void connectionLost(apr_status_t rv);

    FrontReader link_;  // the front connection and its partial line

  public:
    // --- handlers, one per message code ---
    // connection, heartbeat and errors
    void RtnHeartBeat(char* line, int len);
    void RtnCheckConnect(char* line, int len);
    void RtnDisFrontConnected(char* line, int len);
    void RtnFrontDisconnInfo(char* line, int len);
    void RtnErrorMsg(char* line, int len);
    // login
    void RspUserLogin(char* line, int len);
    void RspUserLogout(char* line, int len);
    void RtnTradingDay(char* line, int len);
    // orders and returns
    void RspInsertOrder(char* line, int len);
    void RspCancelOrder(char* line, int len);
    void RspStripCancelOrder(char* line, int len);
    void RtnOrder(char* line, int len);
    void RtnMatchedInfo(char* line, int len);
    void RtnCancelOrder(char* line, int len);
    void RtnErrCancelOrder(char* line, int len);
    // quotes and quote requests
    void RtnForQuoteRsp(char* line, int len);
    void RtnQuoteInsertOrder(char* line, int len);
    void RtnQuoteCancelOrder(char* line, int len);
    void RtnQuoteMatchedInfo(char* line, int len);
    void RtnErrQuoteCancel(char* line, int len);
    void RtnForQuote(char* line, int len);
    void RspQuoteInsertOrder(char* line, int len);
    void RspQuoteCancelOrder(char* line, int len);
    void RspAskingOrder(char* line, int len);
    // condition orders
    void RtnPricesTrigger(char* line, int len);
    void RtnExtOrderInfo(char* line, int len);
    void RspExtInsertOrder(char* line, int len);
    void RspExtCancelOrder(char* line, int len);
    void RspQryPricesTrigger(char* line, int len);
    void RspQryMatchTrigger(char* line, int len);
    void RspQryProfitLoss(char* line, int len);
    void RspQryArbitrage(char* line, int len);
    // queries
    void RspConfirmProductInfo(char* line, int len);
    void RspQryExchangeStatus(char* line, int len);
    void RtnExchangeStatus(char* line, int len);
    void RspQryMktData(char* line, int len);
    void RspCustomerCapital(char* line, int len);
    void RspQryPosition(char* line, int len);
    void RspQryOrderInfo(char* line, int len);
    void RspQryMatchInfo(char* line, int len);
    void RspQrySpecifyInstrument(char* line, int len);
    void RspArbitrageInstrument(char* line, int len);
    void RspQryExchangeInstrument(char* line, int len);
    void RspQryExchangeRate(char* line, int len);
    void ReqQryPositionDetail(char* line, int len);
    void RspResetPassword(char* line, int len);
    void RspQryTradingNotice(char* line, int len);
    void RtnTradingNotice(char* line, int len);
    void RspQryTradeCode(char* line, int len);
    void RspFloatProfitLoss(char* line, int len);
    void RspBillConfirm(char* line, int len);
    void RspQryBill(char* line, int len);
    void RspQryBillConfirm(char* line, int len);
    void RspQryQuoteOrderInfo(char* line, int len);
    void RspQryQuoteNotice(char* line, int len);
    void RspQryForQuote(char* line, int len);
    // bank-futures transfers
    void RspTransferMoneyByFuture(char* line, int len);
    void RspQryTransferBank(char* line, int len);
    void RspQryTransferSerial(char* line, int len);
    void RtnTransferMoneyByFuture(char* line, int len);
    void RtnRepealFromFutureToBankByBank(char* line, int len);
};

}  // namespace TALVOAPI
