// Construction, teardown and the text fields of one md instance's state.
#include "mdapi/global/TALVOGlobal.h"

#include <cstring>

#include "mdapi/log/MdLog.h"
#include "public/protocol/MessageCodes.h"
#include "public/threadpool/ThreadPool.h"

namespace TALVOAPI {

namespace {

LinkRules MdLinkRules() {
    LinkRules rules;
    rules.tag = "md";
    // A 1 MiB receive buffer for the md connection.
    rules.receiveBuffer = 1048576;
    rules.probe = kHeartbeatLine;  // a heartbeat proves the connection usable
    rules.probeLength = sizeof kHeartbeatLine - 1;
    rules.silentPeriods = 1;
    rules.monitorEndsOnRefusedCheck = true;
    rules.recheckWhenConnected = true;
    return rules;
}

}  // namespace

// The block's last buffer is never handed out: the free ring holds 2047.
TALVOGlobal::TALVOGlobal()
    : threadPool_(new ThreadPool("MdAPI")),
      link_(MdLinkRules(), kDataQueueSlots, kNodeBlockSize - 1) {
    // Full pushes on the data ring are reported to ringFull below.
    link_.ring().setObserver(this);
    // Four worker threads are started with the instance.
    threadPool_->start_thread_pool(4);
}

TALVOGlobal::~TALVOGlobal() {
    // The link's stop begins first, so the pool's tasks, which watch closing(), can end before the
    // pool is quit, stopped and joined.
    link_.beginStop();
    threadPool_->set_quit();
    threadPool_->stop_thread_pool();
    threadPool_->join();
    // Nulled after delete, so the pointer is not left dangling.
    delete threadPool_;
    threadPool_ = nullptr;
    filter_.clear();
}

void TALVOGlobal::setLocalIP(const char* ip, size_t length) {
    // Clamped to 31 bytes so the zeroed last byte ends the text: a length of 40 copies 31.
    if (length > sizeof localIP_ - 1) length = sizeof localIP_ - 1;
    std::memset(localIP_, 0, sizeof localIP_);
    std::memcpy(localIP_, ip, length);
}

void TALVOGlobal::ringFull(const data_node* node, Full what) {
    // Only the first failure of a run is logged; later ones are silent.
    if (what == Full::kFirstTime) {
        MD_LOG(this, 6, "push [%p] failed since the data queue is full",
               static_cast<const void*>(node));
    }
}

void TALVOGlobal::setSessionKey(const char* key) {
    std::lock_guard<std::mutex> lock(textMutex_);
    std::memset(sessionKey_, 0, sizeof sessionKey_);
    // The copy stops one byte short after the memset, so a key over 63 characters is cut and still
    // terminated.
    std::strncpy(sessionKey_, key, sizeof sessionKey_ - 1);
}

void TALVOGlobal::copySessionKey(char* out, size_t cap) {
    std::lock_guard<std::mutex> lock(textMutex_);
    // A zero capacity writes nothing, not even a terminator.
    if (cap == 0) return;
    std::strncpy(out, sessionKey_, cap - 1);
    out[cap - 1] = '\0';
}

void TALVOGlobal::setTradingDay(const char* day) {
    {
        std::lock_guard<std::mutex> lock(textMutex_);
        std::memset(tradingDay_, 0, sizeof tradingDay_);
        std::strncpy(tradingDay_, day, sizeof tradingDay_ - 1);
    }
    // The link hears of the day after textMutex_ is released, so it is never called with that
    // mutex held.
    link().noteTradingDay(day);
}

void TALVOGlobal::copyTradingDay(char* out, size_t cap) {
    std::lock_guard<std::mutex> lock(textMutex_);
    if (cap == 0) return;
    std::strncpy(out, tradingDay_, cap - 1);
    out[cap - 1] = '\0';
}

}  // namespace TALVOAPI
