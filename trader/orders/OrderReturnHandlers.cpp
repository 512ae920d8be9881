// Handlers of the order returns: 25 (order status), 26 (trade), 27 (cancelled)
// and 29 (cancellation failed). Callback thread only. The topic number of 25,
// 26 and 27 is recorded for the line's account after the callback returns.
#include <cstring>

#include "public/protocol/OrderLayouts.h"
#include "public/wire/LayoutCodec.h"
#include "talvo/TALVOTraderApi.h"
#include "trader/handlers/AfterReturn.h"
#include "trader/log/StructFormater.h"
#include "trader/orders/ApiCanncelRtnFormat.h"
#include "trader/orders/ApiCommissionFormat.h"
#include "trader/orders/ApiDealRtnFormat.h"
#include "trader/session/CSessionHandle.h"
#include "trader/tasks/CRecvTask.h"

namespace TALVOAPI {

void CRecvTask::RtnOrder(char* line, int len) {
    TALVOOrderRtnField rtn;
    int topicID = 0;
    ApiCommissionFormat::SpiFromFront(&rtn, topicID, line, len);
    spi_->OnRtnOrder(&rtn);
    afterReturn(*session_, "TALVOOrderRtnField", kOrderReturnDump, rtn, topicID);
}

void CRecvTask::RtnMatchedInfo(char* line, int len) {
    TALVOMatchRtnField rtn;
    int topicID = 0;
    ApiDealRtnFormat::SpiFromFront(&rtn, topicID, line, len);
    spi_->OnRtnMatchedInfo(&rtn);
    afterReturn(*session_, "TALVOMatchRtnField", kMatchReturnDump, rtn, topicID);
}

void CRecvTask::RtnCancelOrder(char* line, int len) {
    TALVOOrderCanceledRtnField rtn;
    int topicID = 0;
    ApiCanncelRtnFormat::SpiFromFront(&rtn, topicID, line, len);
    spi_->OnRtnCancelOrder(&rtn);
    afterReturn(*session_, "TALVOOrderCanceledRtnField", kCanceledReturnDump, rtn, topicID);
}

// No topic number, no dump.
void CRecvTask::RtnErrCancelOrder(char* line, int len) {
    TALVOErrCancelOrderRtnField rtn;
    DecodeLine(kErrCancelReturnLayout, line, static_cast<size_t>(len > 0 ? len : 0), &rtn);
    spi_->OnRtnErrCancelOrder(&rtn);
}

}  // namespace TALVOAPI
