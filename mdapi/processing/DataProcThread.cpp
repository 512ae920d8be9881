// The md dispatch task (see DataProcThread.h).
#include "mdapi/processing/DataProcThread.h"

#include <cstdlib>
#include <cstring>

#include "mdapi/custom/CustomMdHooks.h"
#include "mdapi/global/TALVOGlobal.h"
#include "mdapi/log/MdLog.h"
#include "mdapi/processing/MdAnswerHandlers.h"
#include "public/protocol/MarketDataLayout.h"
#include "public/protocol/MessageCodes.h"
#include "talvo/TALVOMdApi.h"

namespace TALVOAPI {

namespace {

constexpr long kQueueWaitUsec = 15000;

size_t countFields(const char* line, size_t length) {
    size_t fields = 1;
    for (const char* p = line; (p = static_cast<const char*>(std::memchr(
                                    p, '|', length - static_cast<size_t>(p - line)))) != nullptr;
         ++p) {
        ++fields;
    }
    return fields;
}

}  // namespace

DataProcThread::DataProcThread(TALVOGlobal* global)
    : global_(global),
      link_(
          global,
          [](void* self, char* line, size_t length) {
              static_cast<DataProcThread*>(self)->doHandleRsp(line, static_cast<int>(length));
          },
          this) {
    std::memset(&snapshot_, 0, sizeof snapshot_);
}

// The queue first: a local line produced before a front line was read comes before it.
// Front lines are dispatched as they are read, with no hand-over between threads.
void DataProcThread::run(void*) {
    for (;;) {
        if (global_->closing()) {
            link_.retire();
            reader_.reset();
            MD_LOG(global_, 6, "DataProcThread thread exit.\n");
            return;
        }
        dispatchQueued();
        if (global_->closing()) continue;
        if (link_.receive()) continue;
        global_->queueWait.wait(link_.socketFd(), kQueueWaitUsec,
                                [this] { return global_->dataQueue.isEmpty(); });
    }
}

void DataProcThread::dispatchQueued() {
    data_node* node = nullptr;
    while (!global_->closing() && global_->dataQueue.pop(node)) {
        if (node == nullptr) continue;
        process(node);
        global_->recycle(node);
    }
}

void DataProcThread::process(data_node* node) {
    size_t length = node->length > kNodePayload ? kNodePayload : node->length;
    if (node->singleLine) {
        length = length >= 2 ? length - 2 : 0;  // the library's own line ends in "\r\n"
        node->buffer[length] = '\0';
        doHandleRsp(node->buffer, static_cast<int>(length));
        return;
    }
    if (node->reserved == kNodeStartsConnection) reader_.reset();
    reader_.feed(
        node->buffer, length,
        [this](char* line, size_t len) {
            if (!global_->closing()) doHandleRsp(line, static_cast<int>(len));
        },
        [this](size_t seen) {
            MD_LOG(global_, 5, "DataProcThread: line of more than %u bytes dropped (%zu seen)",
                   static_cast<unsigned>(LineReader::kMaxLine), seen);
        });
}

void DataProcThread::doHandleRsp(const char* line, int length) {
    spi_ = global_->spi.load(std::memory_order_acquire);
    if (spi_ == nullptr || line == nullptr || length < 0) return;
    const int code = std::atoi(line);
    if (code != md_code::kHeartbeat) {
        MD_LOG(global_, 5, "Process: read_len=%d, read_buf=%s", length, line);
    }
    if (code == md_code::kMarketData) {
        handleMktData(line, length);
        return;
    }
    if (code == md_code::kQuoteRequestNotice) {
        RtnForQuoteRsp(global_, spi_, MdLine{line, static_cast<size_t>(length), 0});
        return;
    }

    const MdLine md{line, static_cast<size_t>(length),
                    countFields(line, static_cast<size_t>(length))};
    switch (code) {
        case md_code::kHeartbeat:
            RspHeartbeat(global_, spi_, md);
            break;
        case md_code::kCheckConnect:
            RspCheckConnect(global_, spi_, md);
            break;
        case md_code::kTradingDay:
            RspTradingDay(global_, spi_, md);
            break;
        case md_code::kDisconnected:
            RtnDisconnected(global_, spi_, md);
            break;
        case md_code::kErrorReturn:
            RtnErrorMsg(global_, spi_, md);
            break;
        case md_code::kLogin:
            RspUserLogin(global_, spi_, md);
            break;
        case md_code::kLogout:
            RspUserLogout(global_, spi_, md);
            break;
        case md_code::kSubscribe:
        case md_code::kSubscribeMore:
            RspSubMarketData(global_, spi_, md);
            break;
        case md_code::kUnsubscribe:
            RspUnSubMarketData(global_, spi_, md);
            break;
        case md_code::kSubscribeFailed:
            RspSubMarketDataFailed(global_, spi_, md);
            break;
        case md_code::kUnsubscribeFailed:
            RspUnSubMarketDataFailed(global_, spi_, md);
            break;
        case md_code::kQuoteSubscribe:
            RspSubForQuoteRsp(global_, spi_, md);
            break;
        case md_code::kQuoteUnsubscribe:
            RspUnSubForQuoteRsp(global_, spi_, md);
            break;
        case md_code::kUdpPort:
            RspUdpPort(global_, spi_, md);
            break;
        case md_code::kCustomCheck:
            RspCustomCheck(global_, spi_, md);
            break;
        case md_code::kCustomLegQuote:
            RtnCustomLegQuote(global_, spi_, md);
            break;
        default:
            break;  // unknown codes are ignored
    }
}

void DataProcThread::handleMktData(const char* line, int length) {
    if (spi_ == nullptr) spi_ = global_->spi.load(std::memory_order_acquire);
    if (spi_ != nullptr && DecodeMarketDataLine(line, static_cast<size_t>(length), &snapshot_)) {
        spi_->OnMarketData(&snapshot_);
        FeedSnapshotLeg(global_, snapshot_);
        MD_LOG(global_, 3, "handleMktData:[%lf], %s, %ld,%lf, %s.%d", 0.0, snapshot_.instrumentID,
               snapshot_.Volume, snapshot_.turnover, snapshot_.UpdateTime,
               snapshot_.UpdateMillisec);
    }
    std::memset(&snapshot_, 0, sizeof snapshot_);
}

}  // namespace TALVOAPI
