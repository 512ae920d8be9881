#include "trader/session/CSessionHandle.h"

#include <apr_time.h>
#include <sched.h>
#include <unistd.h>

#include <cstdarg>
#include <cstring>

#include "public/protocol/MessageCodes.h"
#include "public/rate_control/CAddrConf.h"
#include "public/rate_control/CRateControl.h"
#include "public/threadpool/Thread.h"
#include "trader/TraderVersion.h"
#include "trader/connection/SendOrder.h"
#include "trader/flow/TALVOTopicMaster.h"

namespace TALVOAPI {

namespace {
constexpr size_t kLogLineCap = 4096;
constexpr unsigned kPoolWorkers = 3;
}  // namespace

CSessionHandle::CSessionHandle() {
    apr_status_t rv = apr_pool_create(&mpool, nullptr);
    if (rv != APR_SUCCESS) {
        char err[256];
        std::printf("%s\n", apr_strerror(rv, err, sizeof err));
    }
    addr = new CAddrConf();
    pool = new ThreadPool("");
    pool->start_thread_pool(kPoolWorkers);
    heartbeatCond = new CCondition(mpool);
    rateRule = new CRateRule();

    // One block backs the pool nodes; the free ring holds one less than its slots.
    nodeBlock_ = new data_node[kFreeRingSlots - 1];
    for (unsigned i = 0; i < kFreeRingSlots - 1; ++i) {
        data_node* n = &nodeBlock_[i];
        n->clear();
        n->heapFlag = 0;
        n->reserved = 0;
        freeRing.push(n);
    }
}

// The shutdown order: no callback once it begins; the front hears the session
// end before the socket goes; the tasks end before anything they use is freed.
CSessionHandle::~CSessionHandle() {
    TD_LOG(6, "Release TraderApi");
    spi.store(nullptr, std::memory_order_release);
    pool->set_quit();
    if (socket.load() != nullptr) {
        // Not a layout: the session end carries the session's own number, no record.
        char line[64];
        int len = std::snprintf(line, sizeof line, "%d|%ld||\r\n", trade_code::kSessionEnd,
                                sessionID.load());
        send_order(*this, line, len);
        apr_sleep(15000);
    }
    {
        MutexLockGuard guard(mutex);
        std::lock_guard<std::mutex> sockets(socketMutex);
        connectState = kNotConnected;
        apr_socket_t* s = socket.load();
        if (s != nullptr) apr_socket_shutdown(s, APR_SHUTDOWN_READWRITE);
        if (recvSocket != nullptr && recvSocket != s)
            apr_socket_shutdown(recvSocket, APR_SHUTDOWN_READWRITE);
    }
    heartbeatCond->notifyAll();
    pool->stop_thread_pool();
    pool->join();
    joinLatch->release();
    releaseResources();
}

void CSessionHandle::releaseResources() {
    apr_socket_t* s = socket.exchange(nullptr);
    if (s != nullptr) apr_socket_close(s);
    if (recvSocket != nullptr && recvSocket != s) apr_socket_close(recvSocket);
    recvSocket = nullptr;
    if (pollset != nullptr) {
        apr_pollset_destroy(pollset);
        pollset = nullptr;
    }
    delete heartbeatCond;
    heartbeatCond = nullptr;
    delete pool;
    pool = nullptr;
    delete rateRule;
    rateRule = nullptr;
    delete topicMaster;
    topicMaster = nullptr;
    // Heap nodes still queued were never dispatched; pool nodes live in the block.
    data_node* n = nullptr;
    while (eventRing.pop(n)) {
        if (n != nullptr && n->heapFlag) delete n;
    }
    delete[] nodeBlock_;
    nodeBlock_ = nullptr;
    delete addr;
    addr = nullptr;
    mutex.destroy();
    if (mpool != nullptr) {
        apr_pool_destroy(mpool);
        mpool = nullptr;
    }
    TD_LOG(6, "================TraderApi Log End===================\n");
    FILE* f = logFile_.exchange(nullptr);
    if (f != nullptr) std::fclose(f);
}

int CSessionHandle::push(data_node* node) {
    bool reported = false;
    for (;;) {
        if (eventRing.push(node)) break;
        if (!reported) {
            TD_LOG(6, "push pitem [%u][%p] failed since the data queue is full",
                   static_cast<unsigned>(GetCurThrID()), static_cast<void*>(node));
            reported = true;
        }
        if (pool == nullptr || isStopping()) {
            recycle(node);
            break;
        }
        if (GetCurThrID() == callbackThread.load(std::memory_order_relaxed)) {
            // The callback thread is the only consumer: waiting would never end.
            TD_LOG(8, "push pitem [%u][%p] to a full queue, but push thread is same as spi thread",
                   static_cast<unsigned>(GetCurThrID()), static_cast<void*>(node));
            recycle(node);
            break;
        }
        apr_sleep(5000);
    }
    queueSignal.notify();
    return 0;
}

data_node* CSessionHandle::getNewDataObj() {
    data_node* n = new data_node;
    std::memset(n->buffer, 0, sizeof n->buffer);
    n->length = kNodePayload;
    n->heapFlag = 1;
    n->singleLine = 1;
    n->reserved = 0;
    return n;
}

data_node* CSessionHandle::takeFreeNode() {
    data_node* n = nullptr;
    for (int attempt = 0; attempt < 99; ++attempt) {
        if (freeRing.pop(n)) return n;
        if (isStopping()) break;
        apr_sleep(5000);
    }
    n = new data_node;
    n->clear();
    n->heapFlag = 1;
    n->reserved = 0;
    return n;
}

void CSessionHandle::recycle(data_node* node) {
    if (node == nullptr) return;
    if (node->heapFlag) {
        delete node;
        return;
    }
    node->clear();
    freeRing.push(node);  // a full free ring drops the node; the block still owns it
}

void CSessionHandle::writeLogLine(const char* text, size_t len) {
    FILE* f = logFile_.load(std::memory_order_acquire);
    if (f == nullptr) return;
    std::fwrite(text, 1, len, f);
    std::fflush(f);
}

void CSessionHandle::TD_LOG(int level, const char* format, ...) {
    if (static_cast<unsigned>(level) <= logThreshold.load(std::memory_order_relaxed)) return;
    if (logFile_.load(std::memory_order_acquire) == nullptr) return;
    char line[kLogLineCap];
    apr_time_exp_t t;
    apr_time_exp_lt(&t, apr_time_now());
    int n = std::snprintf(line, sizeof line, "%02d:%02d:%02d.%06d ", t.tm_hour, t.tm_min, t.tm_sec,
                          t.tm_usec);
    va_list ap;
    va_start(ap, format);
    int m = std::vsnprintf(line + n, sizeof line - n - 2, format, ap);
    va_end(ap);
    size_t len = n + (m < 0 ? 0 : static_cast<size_t>(m));
    if (len > sizeof line - 3) len = sizeof line - 3;
    line[len++] = '\r';
    line[len++] = '\n';
    line[len] = '\0';
    writeLogLine(line, len);
}

void CSessionHandle::TD_LOG2(int level, const char* text) {
    if (static_cast<unsigned>(level) <= logThreshold.load(std::memory_order_relaxed)) return;
    FILE* f = logFile_.load(std::memory_order_acquire);
    if (f == nullptr || text == nullptr) return;
    apr_time_exp_t t;
    apr_time_exp_lt(&t, apr_time_now());
    std::fprintf(f, "%02d:%02d:%02d.%06d %s", t.tm_hour, t.tm_min, t.tm_sec, t.tm_usec, text);
    std::fflush(f);
}

int CSessionHandle::OpenApiLog(const char* path) {
    bool hasPath = path != nullptr && path[0] != '\0';
    if (logThreshold.load() > 2) {
        if (hasPath) return -1;
        logThreshold = 2;
        return 0;
    }
    if (logFile_.load() != nullptr) {
        logThreshold = 3;
        return 0;
    }
    if (!hasPath) return -1;
    FILE* f = std::fopen(path, "a+");
    if (f == nullptr) return -1;
    logFile_.store(f, std::memory_order_release);
    apr_time_exp_t t;
    apr_time_exp_lt(&t, apr_time_now());
    TD_LOG(9, "\n====================================");
    TD_LOG(9, "trade api %s log created at [%u] %04d-%02d-%02d %02d:%02d:%02d", kTraderApiVersion,
           static_cast<unsigned>(GetCurThrID()), t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
           t.tm_hour, t.tm_min, t.tm_sec);
    logThreshold = 3;
    return 0;
}

void CSessionHandle::WtTopicID(int topicID, const char* accountID) {
    if (topicID <= 0 || topicMaster == nullptr) return;
    topicMaster->SetPriTopicID(topicID, accountID);
}

}  // namespace TALVOAPI
