// What the query requests share: the bounded text checks on the caller's record,
// the rate refusal line and sending a line built from a layout. Request threads.
#pragma once

#include <cstddef>
#include <cstring>

#include "common/ErrorCatalogue.h"
#include "public/rate_control/CRateControl.h"
#include "public/wire/FieldEncoder.h"
#include "public/wire/LayoutCodec.h"
#include "trader/connection/SendOrder.h"
#include "trader/errors/LocalErrors.h"
#include "trader/orders/OrderErrorLines.h"
#include "trader/session/CSessionHandle.h"

namespace TALVOAPI::query {

constexpr int kTooLong = -2;  // a text does not fit its member: no line, no callback
constexpr int kAccountWidth = 13;

// A caller's text member is read only within its size: one without a NUL there is too long.
template <size_t W>
inline bool Unterminated(const char (&member)[W]) {
    return ::strnlen(member, W) >= W;
}
template <size_t W>
inline bool Barred(const char (&member)[W]) {
    return HasBarWithin(member, W);
}
template <size_t W>
inline bool IsEmpty(const char (&member)[W]) {
    return member[0] == '\0';
}
template <size_t W1>
inline bool SameText(const char (&a)[W1], const char* b, size_t width) {
    return ::strncmp(a, b, W1 < width ? W1 : width) == 0;
}
// Stores a caller's text (terminated within its member) as a slot's key.
template <size_t K>
inline void StoreKey(char (&key)[K], const char* text) {
    const size_t n = ::strnlen(text, K - 1);
    std::memcpy(key, text, n);
    key[n] = '\0';
}

// The window counter's refusal: session number -1, counter order number padded.
// The caller's texts are echoed as they stand (not yet checked): within their
// widths, and left out when they hold '|', CR or LF.
inline int RefuseRate(CSessionHandle& s, int code, long requestID, const char* account,
                      long localOrderID, long zphOrderID, const char* extra, size_t extraWidth) {
    queueOrderError(s, code, requestID, -1, account, FAST_RATE_QRY, localOrderID, zphOrderID, extra,
                    extraWidth, true);
    return FAST_RATE_QRY.code;
}

// Encodes the record by its layout and sends it: 0 sent, -1 not.
template <class L>
inline int SendQuery(CSessionHandle& s, const L& layout, int code,
                     const typename L::Record& record) {
    char line[FieldEncoder::kDefaultCapacity];
    const int len = EncodeLine(layout, code, record, line, sizeof line);
    return len > 0 ? send_order(s, line, static_cast<size_t>(len)) : -1;
}

// The query interval of the session divided as the query kind wants (integer division).
inline int IntervalMs(const CSessionHandle& s, int divisor) { return s.queryInterval() / divisor; }

}  // namespace TALVOAPI::query
