// The md dispatch task (see DataProcThread.h).
#include "mdapi/processing/DataProcThread.h"

#include <cstdlib>

#include "mdapi/connection/TcpConnection.h"
#include "mdapi/global/TALVOGlobal.h"
#include "mdapi/log/MdLog.h"
#include "mdapi/processing/MdAnswerHandlers.h"
#include "public/link/LineReader.h"
#include "public/protocol/MessageCodes.h"

namespace TALVOAPI {

void DataProcThread::run(void*) {
    // serve blocks and calls back into this task's frontLine, localLine, lineDropped and
    // connectionLost; the exit line is logged only after it returns.
    global_->link().serve(*this);
    MD_LOG(global_, 6, "DataProcThread thread exit.\n");
}

void DataProcThread::process(data_node* node) {
    // A singleLine node already holds one whole line of the library's own, so it skips the link's
    // reassembly.
    if (node->singleLine) {
        localLine(node);
        return;
    }
    // Caps the length at the node's payload size so a larger stored length never reads past the
    // buffer; the last argument flags a buffer whose reserved field marks the start of a
    // connection.
    const size_t length = node->length > kNodePayload ? kNodePayload : node->length;
    global_->link().feedQueued(*this, node->buffer, length,
                               node->reserved == kNodeStartsConnection);
}

// The incomplete line is carried by the link, not by this task.
size_t DataProcThread::leftoverLength() const { return global_->link().queuedCarry(); }

void DataProcThread::frontLine(char* line, size_t length) {
    doHandleRsp(line, static_cast<int>(length));
}

void DataProcThread::localLine(data_node* node) {
    size_t length = 0;
    const char* line = LocalLineText(node, &length);
    doHandleRsp(line, static_cast<int>(length));
}

void DataProcThread::lineDropped(size_t seen, bool fromFront) {
    // fromFront only chooses which side the log line names.
    MD_LOG(global_, 5, "%s: line of more than %u bytes dropped (%zu seen)",
           fromFront ? "TcpConnection" : "DataProcThread",
           static_cast<unsigned>(LineReader::kMaxLine), seen);
}

void DataProcThread::connectionLost(apr_status_t rv, bool current) {
    // The loss is handed straight to TcpConnection::lost with the status and the current flag
    // unchanged.
    TcpConnection::lost(global_, rv, current);
}

// A received (or locally generated) row becomes a case; a row the library only sends, none.
#define TALVO_MD_DISPATCH_In(name, handler) \
    case md_code::k##name:                  \
        handler(global_, spi, md);          \
        break;
#define TALVO_MD_DISPATCH_Both TALVO_MD_DISPATCH_In
#define TALVO_MD_DISPATCH_Local TALVO_MD_DISPATCH_In
#define TALVO_MD_DISPATCH_Out(name, handler)
// Each md row of the table expands by its direction: In, Both and Local rows become switch cases
// calling their handler, Out rows become nothing, so a code the library only sends falls to
// default.
#define TALVO_MD_DISPATCH_ROW(name, code, dir, handler, text) TALVO_MD_DISPATCH_##dir(name, handler)

void DataProcThread::doHandleRsp(const char* line, int length) {
    MdSpi* spi = global_->callback();
    if (spi == nullptr || line == nullptr || length < 0) return;  // no Init yet, or released
    // atoi reads the leading digits of field 0; a line that does not start with digits gives 0,
    // which matches no case.
    const int code = std::atoi(line);
    // Heartbeats are left out of the log so they do not flood it.
    if (code != md_code::kHeartbeat) {
        MD_LOG(global_, 5, "Process: read_len=%d, read_buf=%s", length, line);
    }
    const MdLine md{line, static_cast<size_t>(length)};
    switch (code) {
        TALVO_MD_MESSAGES(TALVO_MD_DISPATCH_ROW)
        default:
            break;  // unknown codes are ignored
    }
}

}  // namespace TALVOAPI
