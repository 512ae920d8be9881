// Local rejections reach the program like the front's: each routine prints an
// answer line ending in "err" (or the login/logout refusal layout), queues it as
// a single-line node and lets the callback thread decode it. Called on the
// requesting thread (any program thread, or the callback thread).
#pragma once

#include <cstdarg>
#include <cstddef>

#include "talvo/TALVOApiStruct.h"

namespace TALVOAPI {

class CSessionHandle;
struct CodeMsgPair;

// A caller's text as a generated line may echo it: read within `width`
// characters, copied into out (outSize > width), and left empty when it holds
// '|', CR or LF, which would shift the fields the callback reads back.
const char* LineSafeText(const char* text, size_t width, char* out, size_t outSize);

// Prints one line into a fresh single-line node and queues it.
void queueLine(CSessionHandle& session, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// Layout A: code|request|session|account|error|localOrder|%09d counter order|message|extra|err
void queueErrorA(CSessionHandle& session, int code, long requestID, const char* account,
                 const CodeMsgPair& error, long localOrderID, long zphOrderID, const char* extra);

// Normalises the account in place (left-padded with '0' to width-1 characters).
// Returns 1 when accepted; 0 when too long, after queueing a LONG_ACCNTID refusal.
int AccountDisposs2(CSessionHandle& session, char* account, int width, long requestID, int code);

// A text field containing '|': queues INVAL_FEILD for `fieldName`. Returns 0 and
// queues nothing while the instance has no callback object.
int DoErrorRsp(CSessionHandle& session, int code, long localOrderID, long requestID,
               const char* fieldName, const char* account, const char* extra);
// An invalid price: as DoErrorRsp with INVAL_PRICE and layout A2.
int DoErrorRsp2(CSessionHandle& session, int code, long localOrderID, long requestID,
                const char* fieldName, const char* account, const char* extra);
// A rejected bank transfer (layout T, code 1063).
int DoErrorRspYQ(CSessionHandle& session, int code, int direction, long requestID,
                 const char* fieldName, const char* account, int errorCode);

// True when logged in; otherwise queues NOT_LOGIN (layout A) and returns false.
bool IsLogined(CSessionHandle& session, const char* account, long requestID, long localOrderID,
               long zphOrderID, const char* extra, int code);

// True when a text field holds the field separator '|' or a line break: either
// would let the text rewrite the line, or start a second request after it.
inline bool IsLineBreaking(char c) { return c == '|' || c == '\r' || c == '\n'; }
inline bool HasBar(const char* text) {
    for (; text != nullptr && *text != '\0'; ++text) {
        if (IsLineBreaking(*text)) return true;
    }
    return false;
}

class CErrMsgRsp {
  public:
    // Decodes an error line (one whose last field is "err") into `record`;
    // false, record untouched, for any other line.
    static bool SpiFromFront(TALVOErrorRtnField* record, const char* line, int length,
                             int frontVersion);
};

}  // namespace TALVOAPI
