// One instance's front link (see FrontLink.h).
#include "public/link/FrontLink.h"

#include <apr_time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "public/capture/Capture.h"
#include "public/capture/CaptureSettings.h"
#include "public/link/FrontAddress.h"
#include "public/link/FrontSocket.h"
#include "public/link/ShortSlice.h"
#include "public/link/ThreadPin.h"
#include "public/log/Log.h"

namespace TALVOAPI {

namespace {

// Tells the core this is a wait loop: the sibling hyper-thread gets the pipeline meanwhile.
inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

}  // namespace

char* LocalLineText(data_node* node, size_t* length) {
    size_t len = ::strnlen(node->buffer, sizeof node->buffer);
    if (len >= 2 && node->buffer[len - 2] == '\r' && node->buffer[len - 1] == '\n') len -= 2;
    node->buffer[len] = '\0';
    *length = len;
    return node->buffer;
}

FrontLink::FrontLink(const LinkRules& rules, unsigned ringSlots, unsigned pooledNodes)
    : rules_(rules), ring_(ringSlots, pooledNodes, stopping_) {
    apr_pool_create(&pool_, nullptr);
}

FrontLink::~FrontLink() {
    closeSockets();
    instanceMutex_.destroy();
    if (pool_ != nullptr) apr_pool_destroy(pool_);
}

std::string FrontLink::storedList() {
    MutexLockGuard guard(instanceMutex_);
    return list_;
}

void FrontLink::storeList(const char* list) { list_ = list != nullptr ? list : ""; }

// --- Init ---------------------------------------------------------------------------------

int FrontLink::connectFirst(const char* list, ConnectClient& client) {
    MutexLockGuard guard(instanceMutex_);
    if (stopping()) return -1;
    if (currentSocket() != nullptr) {
        if (!rules_.recheckWhenConnected && connected()) {
            client.alreadyConnected();
            return 0;
        }
        // A connection whose reader has already reported it lost is not asked again.
        if (readingCurrent() && client.check()) return 0;
    }
    for (const std::string& entry : SplitFrontList(list)) {
        FrontAddress address;
        if (!ParseFrontAddress(entry, address)) continue;
        bool done = false;
        if (useEntry(list, address, client, &done)) return 0;
        if (done || stopping()) return -1;
    }
    return -1;
}

// True when the entry set a front up; *done when the search must end without one.
bool FrontLink::useEntry(const char* list, const FrontAddress& address, ConnectClient& client,
                         bool* done) {
    switch (client.classify(address)) {
        case ConnectClient::Use::kSkip:
            return false;
        case ConnectClient::Use::kStop:
            *done = true;
            return false;
        case ConnectClient::Use::kLocal:
            retireCurrent();
            if (client.startLocal(address) != 0) return false;
            storeList(list);
            return true;
        case ConnectClient::Use::kConnect:
            break;
    }
    retireCurrent();
    FrontSocketOptions options;
    options.receiveBuffer = rules_.receiveBuffer;
    options.probe = rules_.probe;
    options.probeLength = rules_.probeLength;
    LinkLog log;
    log.write = [](void* self, const char* text) {
        static_cast<FrontLink*>(self)->log_.write(5, "%s", text);
    };
    log.context = this;
    log.tag = rules_.tag;
    apr_socket_t* socket = OpenFrontSocket(address.host.c_str(), address.port, pool_, options, log);
    if (socket == nullptr) {
        client.entryFailed();
        return false;
    }
    // Stored before the check: a reconnection retries this list even when the check failed.
    storeList(list);
    install(socket);
    client.connected(address);
    if (client.check()) return true;
    if (!stopping()) client.entryFailed();
    return false;
}

void FrontLink::install(apr_socket_t* socket) {
    {
        std::lock_guard<std::mutex> sockets(socketMutex_);
        socket_.store(socket, std::memory_order_release);
        generation_.fetch_add(1, std::memory_order_acq_rel);
    }
    ring_.notify();  // the callback thread takes the new connection up
}

void FrontLink::retireCurrent() {
    std::lock_guard<std::mutex> sockets(socketMutex_);
    apr_socket_t* socket = socket_.exchange(nullptr, std::memory_order_acq_rel);
    if (socket == nullptr) return;
    connected_.store(false, std::memory_order_release);
    if (reading_ == socket) {
        apr_socket_shutdown(socket, APR_SHUTDOWN_READWRITE);  // its reader closes it
    } else {
        apr_socket_close(socket);
    }
}

bool FrontLink::readingCurrent() {
    std::lock_guard<std::mutex> sockets(socketMutex_);
    return reading_ != nullptr && reading_ == socket_.load(std::memory_order_acquire);
}

bool FrontLink::sendCheck(apr_socket_t* socket, const char* line, size_t length, int place) {
    {
        std::lock_guard<std::mutex> lock(checkMutex_);
        checkAwaited_ = checkSeq_;
    }
    if (socket == nullptr) {
        IgnoreSigPipe(place);
        return false;
    }
    if (capture_) capture_->sent(generation_.load(std::memory_order_acquire), line, length);
    return SendAll(
               socket, line, length, [this] { return stopping(); }, place) == 0;
}

bool FrontLink::awaitCheck() {
    std::unique_lock<std::mutex> lock(checkMutex_);
    const bool woken =
        checkCv_.wait_for(lock, std::chrono::microseconds(timings_.checkWait.load()),
                          [this] { return checkSeq_ != checkAwaited_ || stopping(); });
    return woken && !stopping();
}

void FrontLink::checkAnswered(bool passed) {
    checkRefused_.store(!passed, std::memory_order_release);
    connected_.store(passed, std::memory_order_release);
    {
        std::lock_guard<std::mutex> lock(checkMutex_);
        ++checkSeq_;
    }
    checkCv_.notify_all();
}

// --- sending ------------------------------------------------------------------------------

FrontLink::Sent FrontLink::send(const char* line, size_t length) {
    MutexLockGuard guard(instanceMutex_);
    apr_socket_t* socket = currentSocket();
    if (!connected() || socket == nullptr) return Sent::kNotConnected;
    if (capture_) capture_->sent(generation_.load(std::memory_order_acquire), line, length);
    return SendAll(socket, line, length, [this] { return stopping(); }) == 0 ? Sent::kSent
                                                                             : Sent::kFailed;
}

// --- the callback thread ------------------------------------------------------------------

void FrontLink::loadSpin() {
    const char* rejected = nullptr;
    spin_ = ReadSpinSettings(kSpinConfigFile, std::getenv(kSpinVariable), &rejected);
    if (rejected != nullptr) {
        log_.write(6, "#%s spin: the value of %s is not understood and is ignored", rules_.tag,
                   rejected);
    }
}

void FrontLink::loadCapture() {
    if (capture_) return;
    const std::string dir = ReadCaptureDir(kSpinConfigFile, std::getenv(kCaptureVariable));
    if (dir.empty()) return;
    const char* rejected = nullptr;
    const uint64_t maxFileBytes =
        ReadCaptureMaxBytes(kSpinConfigFile, std::getenv(kCaptureMaxVariable), &rejected);
    if (rejected != nullptr) {
        log_.write(6, "#%s capture: the value of %s is not understood: no size limit", rules_.tag,
                   rejected);
    }
    const bool md = std::strcmp(rules_.tag, "md") == 0;
    std::unique_ptr<Capture> capture(
        new Capture(dir, md ? talvo::capture::Library::kMd : talvo::capture::Library::kTrader,
                    Capture::kDefaultRingBytes, maxFileBytes));
    if (!capture->ok()) {
        log_.write(6, "#%s capture: %s; the front lines are not captured", rules_.tag,
                   capture->error().c_str());
        return;
    }
    log_.write(5, "#%s capture: the front lines go to %s", rules_.tag, capture->path().c_str());
    capture_ = std::move(capture);
}

void FrontLink::noteTradingDay(const char* yyyymmdd) {
    if (capture_) capture_->tradingDay(yyyymmdd);
}

// The queue first: a local line produced before a front line was read comes before it.
// Front lines are dispatched as they are read, with no hand-over between threads. A read
// that drained the socket goes straight back to the wait: a second read would find nothing.
// The short slice lets the thread take the CPU from busy threads as soon as its data wakes it.
void FrontLink::serve(LineSink& sink) {
    ring_.becomeConsumer();
    if (!AskShortSlice()) log_.write(5, "#%s the reading thread keeps its time slice", rules_.tag);
    const ThreadPin pin(spin_.cpu);
    if (spin_.spins() || spin_.cpu >= 0) noteSpin(pin.refused(), pin.reason());
    long spinFrom = 0;
    while (!stopping()) {
        drainQueue(sink);
        if (stopping()) break;
        const FrontReader::Pass pass = receivePass(sink);
        if (pass == FrontReader::Pass::More) continue;
        if (spin_.spins() && keepSpinning(pass, &spinFrom)) continue;
        ring_.wait(reader_.fd(), timings_.queueWait.load(std::memory_order_relaxed));
    }
    {
        std::lock_guard<std::mutex> sockets(socketMutex_);
        reader_.release(socket_.load(), generation_.load(std::memory_order_acquire), reading_);
    }
    queuedReader_.reset();
}

// The spinning mode: true while the thread should look again without blocking. The window
// runs from the last lines read (or from the end of the last wait).
bool FrontLink::keepSpinning(FrontReader::Pass pass, long* spinFrom) const {
    // The monotonic clock: a step of the wall clock must not stretch the window.
    const long now = static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(
                                           std::chrono::steady_clock::now().time_since_epoch())
                                           .count());
    if (pass != FrontReader::Pass::Idle || *spinFrom == 0) *spinFrom = now;
    if (spin_.spinMicros == SpinSettings::kForever || now - *spinFrom < spin_.spinMicros) {
        CpuRelax();
        return true;
    }
    *spinFrom = 0;  // the next wake-up opens a new window
    return false;
}

void FrontLink::noteSpin(bool pinRefused, int reason) {
    if (pinRefused) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "#%s spin: CPU %d does not exist or may not be used (error %d); the reading "
                      "thread is not pinned",
                      rules_.tag, spin_.cpu, reason);
        log_.write(6, "%s", text);
        LOG(6, "%s", text);  // a program without an instance log sees it too
    } else if (spin_.cpu >= 0) {
        log_.write(5, "#%s spin: the reading thread runs on CPU %d", rules_.tag, spin_.cpu);
    }
    if (spin_.spinMicros == SpinSettings::kForever) {
        log_.write(5, "#%s spin: the reading thread spins and never blocks", rules_.tag);
    } else if (spin_.spins()) {
        log_.write(5, "#%s spin: the reading thread spins %ld us before it blocks", rules_.tag,
                   spin_.spinMicros);
    }
}

void FrontLink::drainQueue(LineSink& sink) {
    data_node* node = nullptr;
    while (!stopping() && ring_.pop(node)) {
        if (node == nullptr) continue;
        if (node->singleLine) {
            sink.localLine(node);
        } else {
            // Raw bytes queued by hand: the stored length counts, not the first NUL.
            const size_t len =
                node->length < sizeof node->buffer ? node->length : sizeof node->buffer - 1;
            feedQueued(sink, node->buffer, len, node->reserved == kNodeStartsConnection);
        }
        ring_.recycle(node);
    }
}

void FrontLink::feedQueued(LineSink& sink, char* data, size_t length, bool newConnection) {
    if (newConnection) queuedReader_.reset();
    queuedReader_.feed(
        data, length,
        [this, &sink](char* line, size_t len) {
            if (!stopping()) sink.frontLine(line, len);
        },
        [&sink](size_t seen) { sink.lineDropped(seen, false); });
}

FrontReader::Pass FrontLink::receivePass(LineSink& sink) {
    // Init hands a new connection over by raising the generation; while it stays the same
    // there is nothing to take up, and no lock to take.
    if (generation_.load(std::memory_order_acquire) != reader_.generation()) {
        std::lock_guard<std::mutex> sockets(socketMutex_);
        reader_.adopt(socket_.load(), generation_.load(std::memory_order_acquire), reading_);
    }
    apr_status_t lostRv = APR_SUCCESS;
    // A captured line carries the time of the read that completed it: one clock reading for
    // all the lines of a read.
    Capture* capture = capture_.get();
    uint64_t readAt = 0;
    const FrontReader::Pass pass = reader_.receive(
        [capture, &readAt] {
            if (capture != nullptr) readAt = Capture::monotonicNow();
        },
        [this, &sink, capture, &readAt](char* line, size_t len) {
            if (capture != nullptr) capture->received(reader_.generation(), line, len, readAt);
            if (!stopping()) sink.frontLine(line, len);
        },
        [&sink](size_t seen) { sink.lineDropped(seen, true); }, &lostRv);
    if (pass == FrontReader::Pass::Lost) lost(sink, lostRv);
    return pass;
}

void FrontLink::lost(LineSink& sink, apr_status_t rv) {
    bool current = false;
    {
        // A socket Init replaced is closed here; the current one stays open until the next
        // Init or the release.
        std::lock_guard<std::mutex> sockets(socketMutex_);
        current =
            reader_.release(socket_.load(), generation_.load(std::memory_order_acquire), reading_);
    }
    // Only the loss of the current connection is reported; a replaced one is not.
    const bool report = current && !stopping();
    if (report) connected_.store(false, std::memory_order_release);
    sink.connectionLost(rv, report);
    if (!report) return;
    {
        // A check waiting on this connection fails at once.
        std::lock_guard<std::mutex> lock(checkMutex_);
        ++checkSeq_;
    }
    checkCv_.notify_all();
}

// --- the monitor thread -------------------------------------------------------------------

void FrontLink::monitor(MonitorClient& client) {
    using Note = MonitorClient::Note;
    client.monitorNote(Note::kStarted);
    // The waits are read anew each time, so a change of the timings applies from the next wait.
    bool shortWait = false;  // after a loss or a failed heartbeat: the reconnection interval
    int countdown = rules_.silentPeriods;
    bool failureNoted = false;
    while (!stopping()) {
        const long interval =
            shortWait ? timings_.reconnectWait.load() : timings_.heartbeatWait.load();
        const bool woken = heartbeat_.waitFor(interval);
        if (stopping()) break;
        if (woken) {
            // A heartbeat from the front only wakes; a lost connection shortens the wait.
            if (!connected()) shortWait = true;
            continue;
        }
        if (checkRefused()) {
            // A refused check: neither heartbeat nor reconnection.
            if (rules_.monitorEndsOnRefusedCheck) break;
            countdown = rules_.silentPeriods;
            continue;
        }
        if (--countdown > 0 && connected()) continue;
        countdown = rules_.silentPeriods;
        if (client.sendHeartbeat() == 0) continue;
        if (!failureNoted) {
            client.monitorNote(Note::kHeartbeatFailed);
            failureNoted = true;
        }
        shortWait = true;
        if (!stopping() && client.reconnect() == 0) {
            failureNoted = false;
            shortWait = false;
            client.monitorNote(Note::kReconnected);
        }
        if (!connected()) shortWait = true;
    }
    client.monitorNote(Note::kEnded);
}

// --- release ------------------------------------------------------------------------------

void FrontLink::beginStop() {
    stopping_.store(true, std::memory_order_release);
    ring_.notify();
    heartbeat_.signal();
    { std::lock_guard<std::mutex> lock(checkMutex_); }
    checkCv_.notify_all();
}

void FrontLink::shutdownSockets() {
    MutexLockGuard guard(instanceMutex_);
    std::lock_guard<std::mutex> sockets(socketMutex_);
    connected_.store(false, std::memory_order_release);
    apr_socket_t* socket = socket_.load();
    if (socket != nullptr) apr_socket_shutdown(socket, APR_SHUTDOWN_READWRITE);
    if (reading_ != nullptr && reading_ != socket) {
        apr_socket_shutdown(reading_, APR_SHUTDOWN_READWRITE);
    }
}

void FrontLink::closeSockets() {
    MutexLockGuard guard(instanceMutex_);
    std::lock_guard<std::mutex> sockets(socketMutex_);
    apr_socket_t* socket = socket_.exchange(nullptr);
    if (socket != nullptr) apr_socket_close(socket);
    if (reading_ != nullptr && reading_ != socket) apr_socket_close(reading_);
    reading_ = nullptr;
}

}  // namespace TALVOAPI
