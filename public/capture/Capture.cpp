// One instance's capture (see Capture.h).
#include "public/capture/Capture.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "public/capture/CaptureMask.h"

namespace TALVOAPI {

namespace {

using talvo::capture::Direction;
using talvo::capture::Kind;
using talvo::capture::Library;

std::atomic<uint32_t> g_instances[2];  // per library: the numbers given so far

uint64_t clockNs(clockid_t clock) {
    timespec ts;
    ::clock_gettime(clock, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000000u + static_cast<uint64_t>(ts.tv_nsec);
}

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the ring holds the file's numbers as they are");

constexpr int kMaxParts = 5;  // a line with two secret fields is cut in five pieces
// One write takes at most this much of the ring, so producers get room back while a long
// backlog is written.
constexpr uint64_t kWriteChunk = uint64_t{1} << 20;

long dayOf(uint64_t wallNs) { return static_cast<long>(wallNs / 1000000000u / 86400u); }

// The length of the whole records of an existing capture file at `path`; 0 when there is
// none or it is not a capture.
uint64_t wholeRecordBytes(const std::string& path) {
    talvo::capture::Reader reader;
    if (!reader.open(path.c_str())) return 0;
    talvo::capture::Record r;
    while (reader.next(&r)) {
    }
    return reader.offset();
}

}  // namespace

Capture::Capture(const std::string& dir, Library library, size_t ringBytes, uint64_t maxFileBytes)
    : dir_(dir),
      library_(library),
      instance_(g_instances[library == Library::kMd ? 1 : 0].fetch_add(1) + 1),
      maxFileBytes_(maxFileBytes),
      ring_(ringBytes) {
    refreshWallOffset();
    if (!openFor(dayOf(clockNs(CLOCK_REALTIME)), false)) return;
    writer_ = std::thread([this] { writerLoop(); });
}

Capture::~Capture() {
    stopping_.store(true, std::memory_order_release);
    held_.store(false, std::memory_order_release);
    wake_.notify_all();
    if (writer_.joinable()) writer_.join();
    closeFile();
}

uint64_t Capture::monotonicNow() { return clockNs(CLOCK_MONOTONIC); }

void Capture::received(uint32_t connection, const char* line, size_t length, uint64_t monotonicNs) {
    if (length >= 2 && line[length - 2] == '\r' && line[length - 1] == '\n') length -= 2;
    const char* parts[kMaxParts];
    size_t lengths[kMaxParts];
    const int count =
        MaskSecrets(library_ == Library::kMd, true, line, length, parts, lengths, kMaxParts);
    put(Kind::kLine, Direction::kIn, connection, parts, lengths, count, monotonicNs);
}

void Capture::sent(uint32_t connection, const char* line, size_t length) {
    if (length >= 2 && line[length - 2] == '\r' && line[length - 1] == '\n') length -= 2;
    const char* parts[kMaxParts];
    size_t lengths[kMaxParts];
    const int count =
        MaskSecrets(library_ == Library::kMd, false, line, length, parts, lengths, kMaxParts);
    put(Kind::kLine, Direction::kOut, connection, parts, lengths, count, 0);
}

void Capture::datagram(uint32_t connection, const char* data, size_t length) {
    put(Kind::kDatagram, Direction::kIn, connection, &data, &length, 1, 0);
}

void Capture::tradingDay(const char* yyyymmdd) {
    if (yyyymmdd == nullptr || !ok()) return;
    int digits[8];
    for (int i = 0; i < 8; ++i) {
        if (yyyymmdd[i] < '0' || yyyymmdd[i] > '9') return;
        digits[i] = yyyymmdd[i] - '0';
    }
    if (yyyymmdd[8] != '\0') return;
    const int mday = digits[6] * 10 + digits[7];
    tm date{};
    date.tm_year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3] - 1900;
    date.tm_mon = digits[4] * 10 + digits[5] - 1;
    date.tm_mday = mday;
    if (date.tm_mon < 0 || date.tm_mon > 11 || mday < 1 || mday > 31) return;
    const time_t seconds = ::timegm(&date);
    if (seconds < 0 || date.tm_mday != mday) return;  // 31 February
    const int64_t day = static_cast<int64_t>(seconds / 86400);
    CaptureRecordHead head{};
    head.monotonicNs = clockNs(CLOCK_MONOTONIC);
    if (!ring_.pushControl(head, &day, sizeof day)) {
        lateTradingDay_.store(static_cast<long>(day), std::memory_order_release);
    }
}

long Capture::fileDay(const CaptureRecordHead& head) const {
    return tradingDay_ >= 0 ? tradingDay_ : dayOf(head.wallNs);
}

// A control record: from here on the records go to the file of the trading day it names.
void Capture::takeControl(uint64_t at, const CaptureRecordHead& head) {
    ++controlsSeen_;
    int64_t day = -1;
    if (head.size == talvo::capture::kRecordFixedSize + sizeof day) {
        ring_.readAt(at + sizeof head, &day, sizeof day);
    }
    if (day >= 0) takeTradingDay(static_cast<long>(day));
}

void Capture::takeTradingDay(long day) {
    tradingDay_ = day;
    const bool wasProvisional = provisional_;
    provisional_ = false;
    if (fd_ < 0 || day == day_) return;
    const std::string named = pathOf(day, 1);
    if (wasProvisional && part_ == 1 && ::access(named.c_str(), F_OK) != 0 &&
        ::rename(path_.c_str(), named.c_str()) == 0) {
        path_ = named;
        day_ = day;
        return;
    }
    openFor(day, false);
}

void Capture::put(Kind kind, Direction direction, uint32_t connection, const char** parts,
                  const size_t* lengths, int count, uint64_t monotonicNs) {
    if (!ok()) return;
    CaptureRecordHead head;
    head.size = 0;  // set by the ring
    head.monotonicNs = monotonicNs != 0 ? monotonicNs : clockNs(CLOCK_MONOTONIC);
    head.wallNs =
        head.monotonicNs + static_cast<uint64_t>(wallOffsetNs_.load(std::memory_order_relaxed));
    head.kind = static_cast<uint8_t>(kind);
    head.direction = static_cast<uint8_t>(direction);
    head.library = static_cast<uint8_t>(library_);
    head.reserved = 0;
    head.instance = instance_;
    head.connection = connection;
    ring_.push(head, parts, lengths, count);
}

// The monotonic reading is taken on both sides of the wall one, so the offset is off by at
// most half the time between them; a step of the wall clock shows within a writer pass.
void Capture::refreshWallOffset() {
    const uint64_t before = clockNs(CLOCK_MONOTONIC);
    const uint64_t wall = clockNs(CLOCK_REALTIME);
    const uint64_t after = clockNs(CLOCK_MONOTONIC);
    wallOffsetNs_.store(static_cast<int64_t>(wall - (before + (after - before) / 2)),
                        std::memory_order_relaxed);
}

void Capture::holdWriter(bool hold) {
    held_.store(hold, std::memory_order_release);
    wake_.notify_all();
}

// The capturing threads never signal (that would cost them a system call): the writer looks
// at the ring every millisecond, which the ring's size covers many times over.
void Capture::writerLoop() {
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 19);
    for (;;) {
        const bool stopping = stopping_.load(std::memory_order_acquire);
        refreshWallOffset();
        if (!held_.load(std::memory_order_acquire)) {
            writeOut();
            if (stopping) return;
        }
        std::unique_lock<std::mutex> lock(wakeMutex_);
        wake_.wait_for(lock, std::chrono::milliseconds(1));
    }
}

// Everything in the ring goes to the file, straight from the ring, in large writes; the
// records are walked only to find where a new file starts (a new day, the size limit).
void Capture::writeOut() {
    uint64_t tail = ring_.tail();
    const uint64_t head = ring_.head();
    // The usual pass: everything since the last one goes to the file open, which the first and
    // the last record tell without a walk.
    uint64_t last = 0;
    if (tail != head && fd_ >= 0 && head - tail <= kWriteChunk && ring_.lastBefore(head, &last) &&
        ring_.controls() == controlsSeen_ && fileDay(ring_.headAt(tail)) == day_ &&
        fileDay(ring_.headAt(last)) == day_ &&
        (maxFileBytes_ == 0 || fileBytes_ + (head - tail) <= maxFileBytes_)) {
        if (writeSpan(tail, head)) {
            ring_.release(head);
            tail = head;
        }
    }
    while (tail != head) {
        if (fd_ < 0) {  // writing failed: capture is off, the records go nowhere
            ring_.release(head);
            return;
        }
        uint64_t end = tail;
        bool roll = false;
        CaptureRecordHead next{};
        while (end != head && end - tail < kWriteChunk) {
            next = ring_.headAt(end);
            const uint64_t bytes = sizeof next.size + next.size;
            const uint64_t fileSize = fileBytes_ + (end - tail);
            if (next.kind == kControlKind || fileDay(next) != day_ ||
                (maxFileBytes_ > 0 && fileSize + bytes > maxFileBytes_ &&
                 fileSize > talvo::capture::kFileHeaderSize)) {
                roll = true;
                break;
            }
            end += bytes;
        }
        if (end != tail) {
            if (!writeSpan(tail, end)) continue;
            ring_.release(end);
            tail = end;
        }
        if (!roll) continue;
        if (next.kind == kControlKind) {
            takeControl(tail, next);
            tail += sizeof next.size + next.size;
            ring_.release(tail);
        } else {
            openFor(fileDay(next), fileDay(next) == day_);
        }
    }
    if (const uint64_t lost = ring_.takeLostIfEmpty()) writeLost(lost);
    const long late = lateTradingDay_.exchange(-1, std::memory_order_acq_rel);
    if (late >= 0 && ring_.head() == tail) {
        takeTradingDay(late);
    } else if (late >= 0) {
        // After what the ring still holds; unless a newer day came meanwhile.
        long none = -1;
        lateTradingDay_.compare_exchange_strong(none, late, std::memory_order_acq_rel);
    }
}

bool Capture::writeSpan(uint64_t from, uint64_t to) {
    iovec pieces[2];
    const int count = ring_.pieces(from, static_cast<size_t>(to - from), pieces);
    return writeAll(pieces, count, static_cast<size_t>(to - from));
}

void Capture::writeLost(uint64_t lost) {
    CaptureRecordHead mark{};
    mark.size = static_cast<uint32_t>(talvo::capture::kRecordFixedSize + sizeof lost);
    mark.monotonicNs = clockNs(CLOCK_MONOTONIC);
    mark.wallNs = clockNs(CLOCK_REALTIME);
    mark.kind = static_cast<uint8_t>(Kind::kLost);
    mark.library = static_cast<uint8_t>(library_);
    mark.instance = instance_;
    const uint64_t bytes = sizeof mark + sizeof lost;
    if (fd_ >= 0 &&
        (fileDay(mark) != day_ || (maxFileBytes_ > 0 && fileBytes_ + bytes > maxFileBytes_))) {
        openFor(fileDay(mark), fileDay(mark) == day_);
    }
    if (fd_ < 0) return;
    iovec pieces[2] = {{&mark, sizeof mark}, {&lost, sizeof lost}};
    writeAll(pieces, 2, static_cast<size_t>(bytes));
}

bool Capture::writeAll(const iovec* pieces, int count, size_t bytes) {
    iovec left[2] = {pieces[0], count > 1 ? pieces[1] : iovec{nullptr, 0}};
    int first = 0;
    size_t done = 0;
    while (done < bytes) {
        const ssize_t n = ::writev(fd_, left + first, count - first);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error_ = "cannot write " + path_ + ": " + std::strerror(n < 0 ? errno : EIO);
            failed_.store(true, std::memory_order_release);
            closeFile();
            return false;
        }
        done += static_cast<size_t>(n);
        for (size_t took = static_cast<size_t>(n); took > 0 && first < count;) {
            const size_t here = took < left[first].iov_len ? took : left[first].iov_len;
            left[first].iov_base = static_cast<char*>(left[first].iov_base) + here;
            left[first].iov_len -= here;
            took -= here;
            if (left[first].iov_len == 0) ++first;
        }
    }
    fileBytes_ += bytes;
    return true;
}

std::string Capture::pathOf(long day, int part) const {
    const time_t seconds = static_cast<time_t>(day) * 86400;
    tm utc;
    ::gmtime_r(&seconds, &utc);
    char name[112];
    int n = std::snprintf(name, sizeof name, "/talvo-%s-%ld-%u-%04d%02d%02d",
                          library_ == Library::kMd ? "md" : "trader", static_cast<long>(::getpid()),
                          instance_, utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
    if (part > 1) n += std::snprintf(name + n, sizeof name - n, "-%d", part);
    std::snprintf(name + n, sizeof name - n, ".tcap");
    return dir_ + name;
}

// The file of the day: the next part when `nextPart` (the one open reached the size
// limit), else the day's last part. An existing file (the same process number and instance
// earlier in the day) is appended to after its last whole record, unless it is full.
bool Capture::openFor(long day, bool nextPart) {
    int part = nextPart && day == day_ ? part_ + 1 : 1;
    closeFile();
    if (!nextPart) {
        while (::access(pathOf(day, part + 1).c_str(), F_OK) == 0) ++part;
    }
    std::string path;
    uint64_t keep = 0;
    for (;; ++part) {
        path = pathOf(day, part);
        keep = wholeRecordBytes(path);
        if (maxFileBytes_ == 0 || keep < maxFileBytes_) break;
    }
    day_ = day;
    part_ = part;
    path_ = path;
    if (keep > 0 && ::truncate(path_.c_str(), static_cast<off_t>(keep)) != 0) keep = 0;
    const int flags = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | (keep > 0 ? 0 : O_TRUNC);
    fd_ = ::open(path_.c_str(), flags, 0666);
    if (fd_ < 0) {
        error_ = "cannot write " + path_ + ": " + std::strerror(errno);
        failed_.store(true, std::memory_order_release);
        return false;
    }
    fileBytes_ = keep;
    provisional_ = keep == 0 && part == 1 && tradingDay_ < 0;
    if (keep == 0) {
        unsigned char header[talvo::capture::kFileHeaderSize] = {};
        std::memcpy(header, talvo::capture::kMagic, sizeof talvo::capture::kMagic);
        const uint16_t version = talvo::capture::kVersion;
        const uint16_t headerSize = talvo::capture::kFileHeaderSize;
        std::memcpy(header + 8, &version, 2);
        std::memcpy(header + 10, &headerSize, 2);
        const iovec piece{header, sizeof header};
        return writeAll(&piece, 1, sizeof header);
    }
    return true;
}

void Capture::closeFile() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace TALVOAPI
