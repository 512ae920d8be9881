// The capture's ring (see CaptureRing.h).
#include "public/capture/CaptureRing.h"

#include <cstring>

#include "talvo/TALVOCapture.h"

namespace TALVOAPI {

namespace {

// Returns the smallest power of two that is at least 4096 and at least n (5000 gives 8192; the
// default 8 MiB stays as it is), so copyIn and pieces can turn a running index into an offset with
// a mask.
size_t roundUp(size_t n) {
    size_t p = 4096;
    while (p < n) p <<= 1;
    return p;
}

}  // namespace

// The pages are touched here, once: a first touch on the capturing thread would be a page fault
// in the middle of a line's path.
CaptureRing::CaptureRing(size_t capacity)
    : capacity_(roundUp(capacity)), bytes_(new char[capacity_]) {
    std::memset(bytes_.get(), 0, capacity_);
}

void CaptureRing::lock() {
    // Spins until the flag was clear; on x86 the pause hint eases the spinning core while another
    // producer finishes its copy.
    while (busy_.test_and_set(std::memory_order_acquire)) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
}

// head and tail are running byte counts that never wrap, so head - tail is the bytes in use.
// tailSeen_ is never ahead of tail_, so a yes from the first test is always right, and tail_ is
// read again only when it says no. Example: capacity 4096, head 5000, tailSeen_ 1000 leaves 96
// free, so a 100-byte record reads tail_.
bool CaptureRing::fits(size_t bytes) {
    const uint64_t head = head_.load(std::memory_order_relaxed);
    if (head - tailSeen_ + bytes <= capacity_) return true;
    tailSeen_ = tail_.load(std::memory_order_acquire);
    return head - tailSeen_ + bytes <= capacity_;
}

void CaptureRing::copyIn(uint64_t at, const void* data, size_t length) {
    // Example: capacity 4096, at 8190 gives offset 4094; 10 bytes put 2 at the end and 8 at the
    // start.
    const size_t from = static_cast<size_t>(at & (capacity_ - 1));
    if (length <= capacity_ - from) {  // the usual case: no wrap
        std::memcpy(bytes_.get() + from, data, length);
        return;
    }
    const size_t first = capacity_ - from;
    std::memcpy(bytes_.get() + from, data, first);
    std::memcpy(bytes_.get(), static_cast<const char*>(data) + first, length - first);
}

bool CaptureRing::push(const CaptureRecordHead& head, const char* const* parts,
                       const size_t* lengths, int count) {
    size_t payload = 0;
    for (int i = 0; i < count; ++i) payload += lengths[i];
    // The fixed fields after the size, 28 bytes, because size counts only what follows it.
    constexpr size_t kFixed = sizeof(CaptureRecordHead) - sizeof head.size;
    lock();
    uint64_t at = head_.load(std::memory_order_relaxed);
    // The lost mark needs 40 bytes and takes this line's times and connection. It is written
    // before the line so the count lands where the lines were lost.
    if (lost_ > 0 && fits(sizeof head + sizeof lost_)) {
        // The lines lost before this one are recorded where they were lost.
        CaptureRecordHead mark = head;
        mark.kind = static_cast<uint8_t>(talvo::capture::Kind::kLost);
        mark.size = static_cast<uint32_t>(kFixed + sizeof lost_);
        // Set before head_ is published, which is what lastBefore relies on.
        lastStart_.store(at, std::memory_order_relaxed);
        copyIn(at, &mark, sizeof mark);
        copyIn(at + sizeof mark, &lost_, sizeof lost_);
        at += sizeof mark + sizeof lost_;
        head_.store(at, std::memory_order_release);
        lost_ = 0;
    }
    // lost_ still above zero means the mark did not fit, so this line is dropped too and the count
    // stays ahead of any later line. A payload over half the ring is never stored.
    if (payload > maxPayload() || lost_ > 0 || !fits(sizeof head + payload)) {
        ++lost_;
        unlock();
        return false;
    }
    CaptureRecordHead stored = head;
    stored.size = static_cast<uint32_t>(kFixed + payload);
    lastStart_.store(at, std::memory_order_relaxed);
    copyIn(at, &stored, sizeof stored);
    uint64_t to = at + sizeof stored;
    for (int i = 0; i < count; ++i) {
        copyIn(to, parts[i], lengths[i]);
        to += lengths[i];
    }
    // The release store publishes the record's bytes to a writer reading head().
    head_.store(to, std::memory_order_release);
    unlock();
    return true;
}

// Unlike push, a control record that does not fit is not counted as lost: only the caller learns
// it from the false result.
bool CaptureRing::pushControl(const CaptureRecordHead& head, const void* payload, size_t length) {
    constexpr size_t kFixed = sizeof(CaptureRecordHead) - sizeof head.size;
    lock();
    const uint64_t at = head_.load(std::memory_order_relaxed);
    if (!fits(sizeof head + length)) {
        unlock();
        return false;
    }
    CaptureRecordHead stored = head;
    stored.kind = kControlKind;
    stored.size = static_cast<uint32_t>(kFixed + length);
    lastStart_.store(at, std::memory_order_relaxed);
    copyIn(at, &stored, sizeof stored);
    copyIn(at + sizeof stored, payload, length);
    // Counted before head_ is published, so a writer that reads head() afterwards sees a count
    // that includes this record.
    controls_.fetch_add(1, std::memory_order_relaxed);
    head_.store(at + sizeof stored + length, std::memory_order_release);
    unlock();
    return true;
}

CaptureRecordHead CaptureRing::headAt(uint64_t at) const {
    CaptureRecordHead out;
    readAt(at, &out, sizeof out);
    return out;
}

void CaptureRing::readAt(uint64_t at, void* out, size_t length) const {
    iovec piece[2];
    const int n = pieces(at, length, piece);
    char* to = static_cast<char*>(out);
    for (int i = 0; i < n; ++i) {
        std::memcpy(to, piece[i].iov_base, piece[i].iov_len);
        to += piece[i].iov_len;
    }
}

// The head read earlier was stored after lastStart_ was set for its last record, so lastStart_
// is that record's start unless a later push moved it; the record's size tells which.
bool CaptureRing::lastBefore(uint64_t head, uint64_t* start) const {
    const uint64_t last = lastStart_.load(std::memory_order_relaxed);
    if (last >= head) return false;
    // The newest record must end exactly at head: its 4-byte size field plus the size it stores.
    if (last + sizeof(uint32_t) + headAt(last).size != head) return false;
    *start = last;
    return true;
}

int CaptureRing::pieces(uint64_t at, size_t length, iovec out[2]) const {
    const size_t from = static_cast<size_t>(at & (capacity_ - 1));
    // Example: capacity 4096, at 4090, length 20 gives 6 bytes at offset 4090 and 14 at offset 0.
    const size_t first = length < capacity_ - from ? length : capacity_ - from;
    out[0] = {bytes_.get() + from, first};
    if (first == length) return 1;
    out[1] = {bytes_.get(), length - first};
    return 2;
}

uint64_t CaptureRing::takeLostIfEmpty() {
    // The test and the reset happen under the lock, so no push can add a line or a loss between
    // them, and the count is taken only once every record before it has been written.
    lock();
    const bool empty =
        head_.load(std::memory_order_relaxed) == tail_.load(std::memory_order_acquire);
    const uint64_t lost = empty ? lost_ : 0;
    if (empty) lost_ = 0;
    unlock();
    return lost;
}

}  // namespace TALVOAPI
