// Builders of the order request lines 1021 (insertion) and 1022 (cancellation)
// from records that have passed the request checks. Pure functions on the
// caller's buffer: no allocation, no formatted printing; any thread.
#pragma once

#include <cstddef>
#include <cstring>

#include "public/protocol/MessageCodes.h"
#include "public/protocol/OrderLayouts.h"
#include "public/wire/FieldEncoder.h"
#include "public/wire/LayoutCodec.h"
#include "talvo/TALVOApiStruct.h"

namespace TALVOAPI {

// The 1021 line by the appender rules. The record's texts must be terminated
// within their widths (the request checks ensure it) and orderProperty set.
// Returns the line length, or -1 when the line cannot be built (a price
// beyond the writable range): nothing may be sent then.
inline int EncodeInsertOrderLine(const TALVOInsertOrderField& req, char* buf,
                                 size_t cap = FieldEncoder::kDefaultCapacity) noexcept {
    return EncodeLine(kInsertOrderLayout, trade_code::kInsertOrder, req, buf, cap);
}

namespace order_detail {
// A text member written up to its width less one, terminated or not.
template <size_t W>
inline void AddBoundedText(FieldEncoder& enc, const char (&text)[W]) noexcept {
    enc.AddText(text, ::strnlen(text, W - 1));
}
}  // namespace order_detail

// The 1022 line: account, counter order number, local order number,
// instrument, request number, session number, exchange, exchange order number.
inline int EncodeCancelOrderLine(const TALVOCancelOrderField& req, char* buf,
                                 size_t cap = 512) noexcept {
    FieldEncoder enc(buf, cap);
    enc.AddCode(trade_code::kCancelOrder);
    order_detail::AddBoundedText(enc, req.accountID);
    enc.AddInt(req.zphOrderID);
    enc.AddInt(req.localOrderID);
    order_detail::AddBoundedText(enc, req.instrumentID);
    enc.AddInt(req.lRequestID);
    enc.AddInt(req.sessionID);
    order_detail::AddBoundedText(enc, req.exchangeID);
    order_detail::AddBoundedText(enc, req.OrderSysID);
    return enc.Finish();
}

}  // namespace TALVOAPI
