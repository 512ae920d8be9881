// Local answer and error lines of the md library (see LocalLines.h).
#include "mdapi/global/LocalLines.h"

#include <cstdarg>

#include "mdapi/global/TALVOGlobal.h"
#include "public/protocol/MessageCodes.h"
#include "public/wire/LineFormat.h"

namespace TALVOAPI {

namespace {

bool queueFormatted(TALVOGlobal* global, const char* format, va_list args) {
    // A block buffer, or a heap one when none came free in time.
    data_node* node = global->get_ptr();
    const int len = VFormatLine(node->buffer, sizeof node->buffer, format, args);
    // A result below 2 sends the buffer back unqueued and reports false.
    if (len < 2) {
        global->recycle(node);
        return false;
    }
    node->length = static_cast<unsigned long>(len);
    node->singleLine = 1;
    return global->push(node);
}

}  // namespace

bool QueueLocalLine(TALVOGlobal* global, const char* format, ...) {
    va_list args;
    // The argument list is handed on once and ended here, after its only use.
    va_start(args, format);
    const bool queued = queueFormatted(global, format, args);
    va_end(args);
    return queued;
}

int OnApiError(TALVOGlobal* global, int code, const char* message, int requestID) {
    // Whether the line was queued is not checked; the return is 1 either way.
    QueueLocalLine(global, "%d|%d|%d|%s\r\n", md_code::kErrorReturn, requestID, code, message);
    return 1;
}

}  // namespace TALVOAPI
