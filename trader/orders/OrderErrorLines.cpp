// Locally generated error answers of the order requests.
#include "trader/orders/OrderErrorLines.h"

#include <cstring>

#include "common/CodeMsgPair.h"
#include "trader/errors/LocalErrors.h"

namespace TALVOAPI {

namespace {
// Width the account member is read to; the local copy below holds that many characters plus a
// terminator.
constexpr size_t kAccountWidth = 13;

// Length for a "%.*s" argument: strnlen stops at width, so an unterminated member is never read
// past it, and null gives 0 to go with the "" passed in its place.
int boundedLength(const char* text, size_t width) {
    return text != nullptr ? static_cast<int>(::strnlen(text, width)) : 0;
}
}  // namespace

void queueOrderError(CSessionHandle& session, int code, long requestID, long sessionNo,
                     const char* account, const CodeMsgPair& entry, long localOrderID,
                     long zphOrderID, const char* extra, size_t extraWidth, bool padCounter) {
    char accountText[kAccountWidth + 1];
    char extraText[65];
    account = LineSafeText(account, kAccountWidth, accountText, sizeof accountText);
    // Extra is capped at 64 characters to fit its 65-byte buffer; from here on account and extra
    // point at whatever LineSafeText returned.
    extra = LineSafeText(extra, extraWidth < 64 ? extraWidth : 64, extraText, sizeof extraText);
    // With padCounter the counter number prints through %09ld, so 42 gives 000000042.
    const char* format = padCounter ? "%d|%ld|%d|%.*s|%d|%ld|%09ld|%s|%.*s|err\r\n"
                                    : "%d|%ld|%d|%.*s|%d|%ld|%ld|%s|%.*s|err\r\n";
    queueLine(session, format, code, requestID, static_cast<int>(sessionNo),
              boundedLength(account, kAccountWidth), account != nullptr ? account : "", entry.code,
              localOrderID, zphOrderID, entry.text(), boundedLength(extra, extraWidth),
              extra != nullptr ? extra : "");
}

// Each of the first strnlen(text, width) characters goes through IsLineBreaking; a null text gives
// false.
bool HasBarWithin(const char* text, size_t width) {
    if (text == nullptr) return false;
    const size_t n = ::strnlen(text, width);
    for (size_t i = 0; i < n; ++i) {
        if (IsLineBreaking(text[i])) return true;
    }
    return false;
}

}  // namespace TALVOAPI
