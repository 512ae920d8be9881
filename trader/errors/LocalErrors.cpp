/*
 * Builds local refusals as answer lines in the front's pipe-separated shapes and queues each on
 * the session as a single-line node, so the callback thread decodes them as it does the front's
 * own answers; it also normalises account IDs and decodes front error lines. Each line is built in
 * a node from CSessionHandle::getNewDataObj, by queueLine or, for transfers, a FieldEncoder, and
 * handed to session.push. queueErrorA and DoErrorRspYQ pass caller texts through LineSafeText, so
 * a '|' or line break in them cannot shift the fields read back.
 */
#include "trader/errors/LocalErrors.h"

#include <cstdio>
#include <cstring>

#include "common/ErrorCatalogue.h"
#include "public/link/FrontLink.h"
#include "public/protocol/ErrorLayouts.h"
#include "public/protocol/MessageCodes.h"
#include "public/wire/ErrorLine.h"
#include "public/wire/FieldEncoder.h"
#include "public/wire/LayoutCodec.h"
#include "public/wire/MessageLayout.h"
#include "trader/session/CSessionHandle.h"

namespace TALVOAPI {

namespace {

// Lets a null field name, account or extra print as an empty field.
const char* orEmpty(const char* s) { return s != nullptr ? s : ""; }

// Widths of the members a layout-A line echoes: the account and the instrument
// (or other extra text).
constexpr size_t kAccountWidth = 13;
constexpr size_t kExtraWidth = 64;

}  // namespace

// Example: with width 13 and outSize 14, at most 13 characters are read; "AB12" is copied, while
// "AB|12" gives an empty string, not a shortened one.
const char* LineSafeText(const char* text, size_t width, char* out, size_t outSize) {
    out[0] = '\0';
    if (text == nullptr || outSize == 0) return out;
    // The read limit is the smaller of width and outSize-1, so out always has room for the
    // terminator.
    size_t n = ::strnlen(text, width < outSize ? width : outSize - 1);
    for (size_t i = 0; i < n; ++i) {
        if (IsLineBreaking(text[i])) return out;
    }
    std::memcpy(out, text, n);
    out[n] = '\0';
    return out;
}

void queueLine(CSessionHandle& session, const char* format, ...) {
    data_node* node = CSessionHandle::getNewDataObj();
    va_list ap;
    va_start(ap, format);
    int n = std::vsnprintf(node->buffer, sizeof node->buffer, format, ap);
    va_end(ap);
    if (n < 0) n = 0;
    // vsnprintf returns the length it wanted, so n at or above the buffer size means the text was
    // cut at size-1 characters.
    if (static_cast<size_t>(n) >= sizeof node->buffer) {
        // Keep the line whole in shape: it still ends in "\r\n".
        n = sizeof node->buffer - 1;
        node->buffer[n - 2] = '\r';
        node->buffer[n - 1] = '\n';
    }
    node->length = static_cast<unsigned long>(n);
    session.push(node);
}

// zphOrderID is narrowed to int and printed zero-padded to nine places, so -1 appears as
// -00000001.
void queueErrorA(CSessionHandle& session, int code, long requestID, const char* account,
                 const CodeMsgPair& error, long localOrderID, long zphOrderID, const char* extra) {
    char accountText[kAccountWidth + 1];
    char extraText[kExtraWidth + 1];
    queueLine(session, "%d|%ld|%d|%s|%d|%ld|%09d|%s|%s|err\r\n", code, requestID,
              static_cast<int>(session.sessionID()),
              LineSafeText(account, kAccountWidth, accountText, sizeof accountText), error.code,
              localOrderID, static_cast<int>(zphOrderID), error.text(),
              LineSafeText(extra, kExtraWidth, extraText, sizeof extraText));
}

// Example with width 13: "12345" has length 5 and want 12, so its five characters move right by
// seven and seven zeros fill the front, giving "000000012345"; an empty account becomes twelve
// zeros.
int AccountDisposs2(CSessionHandle& session, char* account, int width, long requestID, int code) {
    size_t len = ::strnlen(account, static_cast<size_t>(width));
    size_t want = static_cast<size_t>(width - 1);
    if (len < want) {
        std::memmove(account + (want - len), account, len);
        std::memset(account, '0', want - len);
        account[want] = '\0';
        return 1;
    }
    if (len == want) return 1;
    // The echo takes the first 13 bytes whatever width is, and is left empty when they hold '|' or
    // a CR LF pair.
    char copy[14] = {};
    std::memcpy(copy, account, 13);
    if (std::strchr(copy, '|') != nullptr || std::strstr(copy, "\r\n") != nullptr) copy[0] = '\0';
    // Login and logout refusals use the short code|request|account|error|message shape, with no
    // session or order fields.
    if (code == trade_code::kLogin || code == trade_code::kLogout) {
        queueLine(session, "%d|%ld|%s|%d|%s\r\n", code, requestID, copy, LONG_ACCNTID.code,
                  LONG_ACCNTID.text());
    } else {
        queueErrorA(session, code, requestID, copy, LONG_ACCNTID, -1, -1, "");
    }
    return 0;
}

int DoErrorRsp(CSessionHandle& session, int code, long localOrderID, long requestID,
               const char* fieldName, const char* account, const char* extra) {
    // Without a callback nothing is queued and 0 is returned; callers still return INVAL_FEILD.
    if (session.callback() == nullptr) return 0;
    char msg[256];
    FormatCatalogueText(msg, sizeof msg, INVAL_FEILD, orEmpty(fieldName));
    char echo[32] = {};
    // A barred account is never echoed; for any other field the account is echoed, cut to 31
    // characters.
    if (std::strcmp(orEmpty(fieldName), "accountID") != 0) {
        std::snprintf(echo, sizeof echo, "%s", orEmpty(account));
    }
    if (code == trade_code::kLogin || code == trade_code::kLogout) {
        queueLine(session, "%d|%ld|%s|%d|%s\r\n", code, requestID, echo, INVAL_FEILD.code, msg);
    } else {
        queueLine(session, "%d|%ld|%d|%s|%d|%ld|%09d|%s|%s|err\r\n", code, requestID,
                  static_cast<int>(session.sessionID()), echo, INVAL_FEILD.code, localOrderID, -1,
                  msg, orEmpty(extra));
    }
    return 1;
}

// Unlike DoErrorRsp, the account is always echoed, and the counter order -1 is printed without
// zero padding.
int DoErrorRsp2(CSessionHandle& session, int code, long localOrderID, long requestID,
                const char* fieldName, const char* account, const char* extra) {
    if (session.callback() == nullptr) return 0;
    char msg[256];
    FormatCatalogueText(msg, sizeof msg, INVAL_PRICE, orEmpty(fieldName));
    char echo[32] = {};
    std::snprintf(echo, sizeof echo, "%s", orEmpty(account));
    queueLine(session, "%d|%ld|%d|%s|%d|%ld|%d|%s|%s|err\r\n", code, requestID,
              static_cast<int>(session.sessionID()), echo, INVAL_PRICE.code, localOrderID, -1, msg,
              orEmpty(extra));
    return 1;
}

// The code argument is unused, so every line carries the transfer code; the message text is
// INVAL_PRICE's only when errorCode equals its code, else INVAL_FEILD's, while the error field
// carries errorCode as given.
int DoErrorRspYQ(CSessionHandle& session, int /*code*/, int direction, long requestID,
                 const char* fieldName, const char* account, int errorCode) {
    if (session.callback() == nullptr) return 0;
    char msg[256];
    const CodeMsgPair& entry = (errorCode == INVAL_PRICE.code) ? INVAL_PRICE : INVAL_FEILD;
    FormatCatalogueText(msg, sizeof msg, entry, orEmpty(fieldName));
    char accountText[kAccountWidth + 1];
    data_node* node = CSessionHandle::getNewDataObj();
    FieldEncoder enc(node->buffer, 1024);
    enc.AddCode(trade_code::kTransferMoney);
    enc.AddInt(requestID);
    enc.AddInt(session.sessionID());
    enc.AddText(LineSafeText(account, kAccountWidth, accountText, sizeof accountText));
    enc.AddInt(direction);
    enc.AddInt(errorCode);
    enc.AddText(msg);
    enc.AddText("err");
    int n = enc.Finish();
    node->length = n > 0 ? static_cast<unsigned long>(n) : 0;
    session.push(node);
    return 1;
}

// Any login on the session passes, whatever account the request names.
bool IsLogined(CSessionHandle& session, const char* account, long requestID, long localOrderID,
               long zphOrderID, const char* extra, int code) {
    if (session.logins().any()) return true;
    queueErrorA(session, code, requestID, account, NOT_LOGIN, localOrderID, zphOrderID, extra);
    return false;
}

bool CErrMsgRsp::SpiFromFront(TALVOErrorRtnField* record, const char* line, int length,
                              int /*frontVersion*/) {
    if (line == nullptr || length <= 0 || !IsErrorLine(line, static_cast<size_t>(length))) {
        return false;
    }
    DecodeLine(kErrorLayout, line, static_cast<size_t>(length), record);
    // A decoded instrument that holds only the "err" marker is cleared.
    if (std::strcmp(record->instrumentID, "err") == 0) record->instrumentID[0] = '\0';
    return true;
}

}  // namespace TALVOAPI
