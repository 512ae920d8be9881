// The trader session's set-up, ordered shutdown, event queue and instance log.
#include "trader/session/CSessionHandle.h"

#include <apr_time.h>

#include <cstdarg>
#include <cstdio>

#include "public/link/FrontLink.h"
#include "public/protocol/MessageCodes.h"
#include "public/rate_control/CAddrConf.h"
#include "public/rate_control/CRateControl.h"
#include "public/threadpool/ThreadId.h"
#include "public/threadpool/ThreadPool.h"
#include "trader/TraderVersion.h"
#include "trader/connection/SendOrder.h"
#include "trader/flow/TALVOTopicMaster.h"
#include "trader/session/JoinLatch.h"
#include "trader/tasks/CCallBackTask.h"
#include "trader/tasks/CMonitorTask.h"

namespace TALVOAPI {

namespace {

constexpr unsigned kPoolWorkers = 3;

LinkRules TraderLinkRules() {
    LinkRules rules;
    rules.tag = "td";
    rules.receiveBuffer = 4194304;
    rules.silentPeriods = CMonitorTask::kSilentPeriods;
    return rules;
}

}  // namespace

// The lines a push that found the event ring full writes to the instance log.
class CSessionHandle::RingLog final : public RingObserver {
  public:
    explicit RingLog(CSessionHandle& session) : session_(session) {}
    // The first full push is logged at level 6 and a push dropped on the consumer at level 8; any
    // other Full value writes nothing.
    void ringFull(const data_node* node, Full what) override {
        const unsigned thread = static_cast<unsigned>(GetCurThrID());
        if (what == Full::kFirstTime) {
            session_.TD_LOG(6, "push pitem [%u][%p] failed since the data queue is full", thread,
                            static_cast<const void*>(node));
        } else if (what == Full::kDroppedOnConsumer) {
            // The callback thread is the only consumer: waiting would never end.
            session_.TD_LOG(
                8, "push pitem [%u][%p] to a full queue, but push thread is same as spi thread",
                thread, static_cast<const void*>(node));
        }
    }

  private:
    CSessionHandle& session_;
};

// logThreshold_ points into the link's log, so it is valid only while link_ lives; it is declared,
// and so initialized, after link_.
CSessionHandle::CSessionHandle()
    : addr_(new CAddrConf()),
      pool_(new ThreadPool("")),
      rateRule_(new CRateRule()),
      link_(new FrontLink(TraderLinkRules(), kEventRingSlots, 0)),
      ringLog_(new RingLog(*this)),
      joinLatch_(new JoinLatch),
      logThreshold_(&link_->log().thresholdValue()) {
    // The observer is set before the pool starts, so any push the tasks make can already report a
    // full ring.
    link_->ring().setObserver(ringLog_);
    // The three workers stay idle until startTasks posts the callback and monitor tasks.
    pool_->start_thread_pool(kPoolWorkers);
}

// The shutdown order: no callback once it begins; the front hears the session end before
// the socket goes; the tasks end before anything they use is freed.
CSessionHandle::~CSessionHandle() {
    TD_LOG(6, "Release TraderApi");
    // The callback is cleared first, so no task reaches the program's object once release has
    // begun.
    spi_.store(nullptr, std::memory_order_release);
    pool_->set_quit();
    link_->beginStop();
    // The session end is sent only while a socket exists; the 15 ms sleep (apr_sleep counts
    // microseconds) gives it time to leave before the sockets shut.
    if (link_->currentSocket() != nullptr) {
        // Not a layout: the session end carries the session's own number, no record.
        char line[64];
        int len =
            std::snprintf(line, sizeof line, "%d|%ld||\r\n", trade_code::kSessionEnd, sessionID());
        send_order(*this, line, static_cast<size_t>(len));
        apr_sleep(15000);
    }
    // The pool is stopped and joined only after the sockets shut, and the latch opens only after
    // the join, so a waiting Join wakes once every task has ended.
    link_->shutdownSockets();
    pool_->stop_thread_pool();
    pool_->join();
    joinLatch_->release();
    // This drops the session's reference: the latch outlives the session while any Join still
    // holds one.
    ReleaseJoinLatch(joinLatch_);
    link_->closeSockets();
    delete pool_;
    pool_ = nullptr;
    delete rateRule_;
    rateRule_ = nullptr;
    delete topicMaster_;
    topicMaster_ = nullptr;
    delete addr_;
    addr_ = nullptr;
    TD_LOG(6, "================TraderApi Log End===================\n");
    // The log closes after the last TD_LOG. The link is freed before ringLog_ because its ring
    // holds the observer pointer.
    link_->log().close();
    delete link_;
    delete ringLog_;
}

void CSessionHandle::setTopicMaster(TALVOTopicMaster* master) {
    // The previous flow files are deleted; passing null leaves the session without any.
    delete topicMaster_;
    topicMaster_ = master;
}

void CSessionHandle::setCipherKey(const char* key) {
    // A longer key is cut to 255 characters and always terminated.
    std::snprintf(cipherKey_, sizeof cipherKey_, "%s", key);
}

bool CSessionHandle::isStopping() const { return link_->stopping(); }
bool CSessionHandle::connected() const { return link_->connected(); }
data_node* CSessionHandle::getNewDataObj() { return NodeRing::newLineNode(); }
void CSessionHandle::TD_LOG2(int level, const char* text) { link_->log().writeText(level, text); }

JoinLatch* CSessionHandle::acquireJoinLatch() {
    joinLatch_->references.fetch_add(1, std::memory_order_relaxed);
    return joinLatch_;
}

void ReleaseJoinLatch(JoinLatch* latch) {
    // The reference that reaches zero frees the latch, whether it belongs to the session or to a
    // Join.
    if (latch->references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete latch;
}

void CSessionHandle::startTasks() {
    link_->loadSpin();  // before the callback thread, which reads it once
    link_->loadCapture();
    pool_->post_job(new CCallBackTask(this), 0);
    pool_->post_job(new CMonitorTask(this), 0);
}

int CSessionHandle::push(data_node* node) {
    link_->ring().push(node);
    return 0;
}

void CSessionHandle::TD_LOG(int level, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    link_->log().vwrite(level, format, ap);
    va_end(ap);
}

// Acts as a switch: when the threshold is above 2, a call without a path lowers it to 2 and a call
// with a path fails. An open log is raised back to 3. Otherwise a path is required, the file is
// opened, a header is written and the threshold becomes 3.
int CSessionHandle::OpenApiLog(const char* path) {
    InstanceLog& log = link_->log();
    bool hasPath = path != nullptr && path[0] != '\0';
    if (log.threshold() > 2) {
        if (hasPath) return -1;
        log.setThreshold(2);
        return 0;
    }
    if (log.isOpen()) {
        log.setThreshold(3);
        return 0;
    }
    if (!hasPath) return -1;
    if (!log.open(path)) return -1;
    apr_time_exp_t t;
    // apr_time_exp_lt gives local time with the year counted from 1900 and the month from 0, hence
    // the offsets below.
    apr_time_exp_lt(&t, apr_time_now());
    TD_LOG(9, "\n====================================");
    TD_LOG(9, "trade api %s log created at [%u] %04d-%02d-%02d %02d:%02d:%02d", kTraderApiVersion,
           static_cast<unsigned>(GetCurThrID()), t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
           t.tm_hour, t.tm_min, t.tm_sec);
    log.setThreshold(3);
    return 0;
}

void CSessionHandle::WtTopicID(int topicID, const char* accountID) {
    // A topic of 0 or below is never stored, and nothing is stored without flow files.
    if (topicID <= 0 || topicMaster_ == nullptr) return;
    topicMaster_->SetPriTopicID(topicID, accountID);
}

}  // namespace TALVOAPI
