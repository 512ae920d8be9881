// Builders of the order request lines 1021 (insertion), 1022 (cancellation) and 1222
// (cancel-all) from records that have passed the request checks, each from its layout. Pure
// functions on the caller's buffer: no allocation, no formatted printing; any thread.
#pragma once

#include <cstddef>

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
    return EncodeLineInline(kInsertOrderLayout, trade_code::kInsertOrder, req, buf, cap);
}

// The 1022 line: account, counter order number, local order number, instrument, request
// number, session number, exchange, exchange order number. Texts the checks let through
// unterminated (exchange, exchange order number) are cut to their width less one.
inline int EncodeCancelOrderLine(const TALVOCancelOrderField& req, char* buf,
                                 size_t cap = 512) noexcept {
    return EncodeLineInline(kCancelOrderLayout, trade_code::kCancelOrder, req, buf, cap);
}

// The 1222 line: request number, account, exchange (empty: every exchange).
inline int EncodeCancelAllLine(const TALVOCancelAllOrderField& req, char* buf,
                               size_t cap = 512) noexcept {
    return EncodeLine(kCancelAllOrderLayout, trade_code::kCancelAll, req, buf, cap);
}

}  // namespace TALVOAPI
