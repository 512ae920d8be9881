// The dispatcher: one line, one handler, chosen by the line's message code.
#include <cstdlib>

#include "trader/session/CSessionHandle.h"
#include "trader/tasks/CRecvTask.h"

namespace TALVOAPI {

void CRecvTask::runIn(char* line, int length) {
    spi_ = session_->callback();
    if (spi_ == nullptr || line == nullptr) return;  // no Init yet, or being released
    switch (std::atoi(line)) {
        case 25:
            RtnOrder(line, length);
            break;
        case 26:
            RtnMatchedInfo(line, length);
            break;
        case 27:
            RtnCancelOrder(line, length);
            break;
        case 29:
            RtnErrCancelOrder(line, length);
            break;
        case 120:
            RtnForQuoteRsp(line, length);
            break;
        case 121:
            RtnQuoteInsertOrder(line, length);
            break;
        case 122:
            RtnQuoteCancelOrder(line, length);
            break;
        case 123:
            RtnQuoteMatchedInfo(line, length);
            break;
        case 124:
            RtnErrQuoteCancel(line, length);
            break;
        case 131:
            RtnPricesTrigger(line, length);
            break;
        case 223:
            RtnForQuote(line, length);
            break;
        case 1000:
            RtnHeartBeat(line, length);
            break;
        case 1002:
            RtnCheckConnect(line, length);
            break;
        case 1003:
            RtnTradingDay(line, length);
            break;
        case 1004:
            RspConfirmProductInfo(line, length);
            break;
        case 1005:
            RspQryExchangeStatus(line, length);
            break;
        case 1006:
            RtnExchangeStatus(line, length);
            break;
        case 1008:
            RtnDisFrontConnected(line, length);
            break;
        case 1009:
            RtnFrontDisconnInfo(line, length);
            break;
        case 1019:
            RspQryMktData(line, length);
            break;
        case 1023:
            RspInsertOrder(line, length);
            break;
        case 1024:
            RspCancelOrder(line, length);
            break;
        case 1028:
            RtnErrorMsg(line, length);
            break;
        case 1030:
            RspCustomerCapital(line, length);
            break;
        case 1031:
            RspQryPosition(line, length);
            break;
        case 1032:
            RspQryOrderInfo(line, length);
            break;
        case 1033:
            RspQryMatchInfo(line, length);
            break;
        case 1034:
            RspQrySpecifyInstrument(line, length);
            break;
        case 1035:
            RspArbitrageInstrument(line, length);
            break;
        case 1036:
            RspQryExchangeInstrument(line, length);
            break;
        case 1038:
            RspQryExchangeRate(line, length);
            break;
        case 1041:
            ReqQryPositionDetail(line, length);
            break;
        case 1042:
            RtnExtOrderInfo(line, length);
            break;
        case 1050:
            RspResetPassword(line, length);
            break;
        case 1051:
            RspUserLogin(line, length);
            break;
        case 1052:
            RspUserLogout(line, length);
            break;
        case 1058:
            RspQryTradingNotice(line, length);
            break;
        case 1060:
            RtnTradingNotice(line, length);
            break;
        case 1063:
            RspTransferMoneyByFuture(line, length);
            break;
        case 1064:
            RspQryTransferBank(line, length);
            break;
        case 1065:
            RspQryTransferSerial(line, length);
            break;
        case 1066:
            RtnTransferMoneyByFuture(line, length);
            break;
        case 1067:
            RtnRepealFromFutureToBankByBank(line, length);
            break;
        case 1071:
            RspQryTradeCode(line, length);
            break;
        case 1081:
            RspFloatProfitLoss(line, length);
            break;
        case 1091:
            RspBillConfirm(line, length);
            break;
        case 1092:
            RspQryBill(line, length);
            break;
        case 1093:
            RspQryBillConfirm(line, length);
            break;
        case 1121:
            RspQuoteInsertOrder(line, length);
            break;
        case 1122:
            RspQuoteCancelOrder(line, length);
            break;
        case 1136:
            RspQryQuoteOrderInfo(line, length);
            break;
        case 1137:
            RspQryQuoteNotice(line, length);
            break;
        case 1138:
            RspQryForQuote(line, length);
            break;
        case 1221:
            RspAskingOrder(line, length);
            break;
        case 1222:
            RspStripCancelOrder(line, length);
            break;
        case 1329:
            RspExtInsertOrder(line, length);
            break;
        case 1342:
            RspExtCancelOrder(line, length);
            break;
        case 1350:
            RspQryPricesTrigger(line, length);
            break;
        case 1351:
            RspQryMatchTrigger(line, length);
            break;
        case 1352:
            RspQryProfitLoss(line, length);
            break;
        case 1353:
            RspQryArbitrage(line, length);
            break;
        default:
            break;  // codes outside the protocol are ignored
    }
}

}  // namespace TALVOAPI
