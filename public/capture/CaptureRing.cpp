// The capture's ring (see CaptureRing.h).
#include "public/capture/CaptureRing.h"

#include <cstring>

#include "talvo/TALVOCapture.h"

namespace TALVOAPI {

namespace {

size_t roundUp(size_t n) {
    size_t p = 4096;
    while (p < n) p <<= 1;
    return p;
}

// Records start on 8 bytes so a header is copied in at most two pieces.
size_t recordBytes(size_t payload) { return sizeof(CaptureEntry) + ((payload + 7) & ~size_t{7}); }

}  // namespace

CaptureRing::CaptureRing(size_t capacity)
    : capacity_(roundUp(capacity)), bytes_(new char[capacity_]) {}

void CaptureRing::lock() {
    while (busy_.test_and_set(std::memory_order_acquire)) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
}

bool CaptureRing::fits(size_t bytes) {
    const uint64_t head = head_.load(std::memory_order_relaxed);
    if (head - tailSeen_ + bytes <= capacity_) return true;
    tailSeen_ = tail_.load(std::memory_order_acquire);
    return head - tailSeen_ + bytes <= capacity_;
}

void CaptureRing::copyIn(uint64_t at, const void* data, size_t length) {
    const size_t from = static_cast<size_t>(at & (capacity_ - 1));
    const size_t first = length < capacity_ - from ? length : capacity_ - from;
    std::memcpy(bytes_.get() + from, data, first);
    std::memcpy(bytes_.get(), static_cast<const char*>(data) + first, length - first);
}

void CaptureRing::copyOut(uint64_t at, void* data, size_t length) const {
    const size_t from = static_cast<size_t>(at & (capacity_ - 1));
    const size_t first = length < capacity_ - from ? length : capacity_ - from;
    std::memcpy(data, bytes_.get() + from, first);
    std::memcpy(static_cast<char*>(data) + first, bytes_.get(), length - first);
}

bool CaptureRing::push(const CaptureEntry& entry, const char* data) {
    const size_t length = entry.length;
    return push(entry, &data, &length, 1);
}

bool CaptureRing::push(const CaptureEntry& entry, const char* const* parts, const size_t* lengths,
                       int count) {
    size_t payload = 0;
    for (int i = 0; i < count; ++i) payload += lengths[i];
    lock();
    uint64_t head = head_.load(std::memory_order_relaxed);
    if (lost_ > 0 && fits(recordBytes(sizeof lost_))) {
        // The lines lost before this one are recorded where they were lost.
        CaptureEntry mark = entry;
        mark.kind = static_cast<uint8_t>(talvo::capture::Kind::kLost);
        mark.length = sizeof lost_;
        copyIn(head, &mark, sizeof mark);
        copyIn(head + sizeof mark, &lost_, sizeof lost_);
        head += recordBytes(sizeof lost_);
        head_.store(head, std::memory_order_release);
        lost_ = 0;
    }
    if (payload > maxPayload() || lost_ > 0 || !fits(recordBytes(payload))) {
        ++lost_;
        unlock();
        return false;
    }
    CaptureEntry stored = entry;
    stored.length = static_cast<uint32_t>(payload);
    copyIn(head, &stored, sizeof stored);
    uint64_t at = head + sizeof stored;
    for (int i = 0; i < count; ++i) {
        copyIn(at, parts[i], lengths[i]);
        at += lengths[i];
    }
    head_.store(head + recordBytes(payload), std::memory_order_release);
    unlock();
    return true;
}

bool CaptureRing::pop(CaptureEntry* entry, char* payload) {
    const uint64_t tail = tail_.load(std::memory_order_relaxed);
    if (headSeen_ == tail) {
        headSeen_ = head_.load(std::memory_order_acquire);
        if (headSeen_ == tail) return false;
    }
    copyOut(tail, entry, sizeof *entry);
    copyOut(tail + sizeof *entry, payload, entry->length);
    tail_.store(tail + recordBytes(entry->length), std::memory_order_release);
    return true;
}

uint64_t CaptureRing::takeLost() {
    lock();
    const uint64_t lost = lost_;
    lost_ = 0;
    unlock();
    return lost;
}

}  // namespace TALVOAPI
