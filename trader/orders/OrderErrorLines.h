// Locally generated error answers of the order requests (rate refusals, not
// logged in, order not identified). Request threads; each queues one line for
// the callback thread, like the front's own error answers.
#pragma once

#include <cstddef>

namespace TALVOAPI {

class CSessionHandle;
struct CodeMsgPair;

// A layout-A error line "code|request|session|account|error|local|counter|text|extra|err".
// The account and extra texts are printed up to their widths (they may be the
// caller's unchecked members). padCounter: the counter order number zero-padded
// to nine characters (-1 gives -00000001), else plain decimal.
void queueOrderError(CSessionHandle& session, int code, long requestID, long sessionNo,
                     const char* account, const CodeMsgPair& entry, long localOrderID,
                     long zphOrderID, const char* extra, size_t extraWidth, bool padCounter);

// True when text (read up to width characters) holds a '|'.
bool HasBarWithin(const char* text, size_t width);

}  // namespace TALVOAPI
