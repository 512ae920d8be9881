// Handlers of the quote-request answer (1221), the caller's own quote-request
// return (223) and the market's quote requests for market makers (120).
// Callback thread only.
#include <cstring>

#include "public/protocol/QuoteRequestLayouts.h"
#include "public/wire/LayoutCodec.h"
#include "talvo/TALVOTraderApi.h"
#include "trader/errors/LocalErrors.h"
#include "trader/log/StructFormater.h"
#include "trader/session/CSessionHandle.h"
#include "trader/tasks/CRecvTask.h"

namespace TALVOAPI {

// Raises OnRspForQuote once per line. An error line passes the zeroed answer with the error
// record; any other line passes the decoded answer with a null error pointer.
void CRecvTask::RspAskingOrder(char* line, int len) {
    TALVOForQuoteRspField answer;
    std::memset(&answer, 0, sizeof answer);
    TALVOErrorRtnField err;
    std::memset(&err, 0, sizeof err);
    if (CErrMsgRsp::SpiFromFront(&err, line, len, session_->frontMajor())) {
        spi_->OnRspForQuote(&answer, &err);  // the answer stays all zero
        return;
    }
    // No dump is written for this answer, whether it decodes or is an error.
    DecodeLine(kForQuoteAnswerLayout, line, static_cast<size_t>(len), &answer);
    spi_->OnRspForQuote(&answer, nullptr);
}

void CRecvTask::RtnForQuote(char* line, int len) {
    TALVOForQuoteRtnField rtn;
    // Market quote requests are decoded and passed on with no error-line check and no dump.
    DecodeLine(kForQuoteReturnLayout, line, static_cast<size_t>(len), &rtn);
    spi_->OnRtnForQuote(&rtn);
}

void CRecvTask::RtnForQuoteRsp(char* line, int len) {
    TALVOQuoteSubscribeRtnField rtn;
    DecodeLine(kQuoteSubscribeLayout, line, static_cast<size_t>(len), &rtn);
    spi_->OnRtnForQuoteRsp(&rtn);
    // The dump follows the callback, and only when the session enables dumps.
    if (session_->dumpsEnabled()) {
        StructFormater()
            .Format("TALVOQuoteSubscribeRtnField", kQuoteSubscribeLayout, rtn)
            .writeTo(*session_);
    }
}

}  // namespace TALVOAPI
