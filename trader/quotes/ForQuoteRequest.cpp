// ReqForQuote: a trader asks the market makers for a quote on one instrument.
// Any program thread; the answer arrives through OnRspForQuote.
#include <cstring>

#include "common/ErrorCatalogue.h"
#include "public/protocol/MessageCodes.h"
#include "public/protocol/QuoteRequestLayouts.h"
#include "public/rate_control/CRateControl.h"
#include "public/wire/LayoutCodec.h"
#include "talvo/TALVOTraderApiEx.h"
#include "trader/connection/SendOrder.h"
#include "trader/errors/LocalErrors.h"
#include "trader/session/CSessionHandle.h"

using namespace TALVOAPI;

// The checks run in order: null record, order rate rule, account width, instrument termination,
// barred account then instrument, login, empty instrument. The first failure returns its code;
// only a passing request is encoded and sent.
int CTALVOTraderApiEx::ReqForQuote(TALVOForQuoteField* p) {
    CSessionHandle& s = *session_;
    // A null record gives -1, the same value as a line that could not be encoded.
    if (p == nullptr) return -1;
    constexpr int kCode = trade_code::kForQuote;
    // This uses the order rate rule, not the query one. Its refusal line echoes the account up to
    // 13 characters and the instrument up to 64, with -1 in place of the order numbers.
    if (!s.rateRule().RateCtrlOrd()) {
        queueLine(s, "%d|%ld|%d|%.13s|%d|%ld|%09d|%s|%.64s|err\r\n", kCode, p->lRequestID, -1,
                  p->accountID, FAST_RATE_ORD.code, -1L, -1, FAST_RATE_ORD.text(), p->instrumentID);
        return FAST_RATE_ORD.code;
    }
    if (!AccountDisposs2(s, p->accountID, 13, p->lRequestID, kCode)) return LONG_ACCNTID.code;
    // An unterminated instrument returns -2 with nothing queued.
    if (::strnlen(p->instrumentID, sizeof p->instrumentID) >= sizeof p->instrumentID) return -2;
    if (HasBar(p->accountID)) {
        DoErrorRsp(s, kCode, -1, p->lRequestID, "accountID", p->accountID, "");
        return INVAL_FEILD.code;
    }
    if (HasBar(p->instrumentID)) {
        DoErrorRsp(s, kCode, -1, p->lRequestID, "instrumentID", p->accountID, "");
        return INVAL_FEILD.code;
    }
    if (!IsLogined(s, p->accountID, p->lRequestID, -1, -1, p->instrumentID, kCode)) {
        return NOT_LOGIN.code;
    }
    // An empty instrument passes the bar and login checks and is refused only here, with
    // INVAL_CONTRACT.
    if (p->instrumentID[0] == '\0') {
        queueErrorA(s, kCode, p->lRequestID, p->accountID, INVAL_CONTRACT, -1, -1, "");
        return INVAL_CONTRACT.code;
    }
    char line[512];
    const int len = EncodeLine(kForQuoteRequestLayout, kCode, *p, line, sizeof line);
    return len > 0 ? send_order(s, line, static_cast<size_t>(len)) : -1;
}
