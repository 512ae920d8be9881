// Lines the md library generates itself (local answers and local errors): built into a
// buffer marked as one complete line and queued to the dispatch task like received data.
// Any thread (request threads, Init).
#pragma once

namespace TALVOAPI {

class TALVOGlobal;

// Queues "1028|requestID|code|message"; the dispatch task raises OnRtnErrorMsg. Returns 1.
int OnApiError(TALVOGlobal* global, int code, const char* message, int requestID);

// Formats one line (the format ends in "\r\n") into a buffer and queues it. False when the
// line did not fit a buffer or the instance closed.
bool QueueLocalLine(TALVOGlobal* global, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

}  // namespace TALVOAPI
