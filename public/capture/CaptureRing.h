// The bytes between the threads that capture lines and the capture's writer thread: a
// preallocated ring holding the records exactly as the file holds them (the 4-byte size, the
// fixed fields, the payload), filled by any thread under a short spin lock that only covers
// the copy, emptied by the one writer, which writes straight from the ring. A record that
// does not fit is counted, never waited for; the count goes into the ring as a "lost" record
// at the first place one fits.
#pragma once

#include <sys/uio.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace TALVOAPI {

// A record's first 32 bytes as the file holds them (little-endian, no padding).
struct __attribute__((packed)) CaptureRecordHead {
    uint32_t size;  // of the rest of the record: the fixed fields and the payload
    uint64_t monotonicNs;
    uint64_t wallNs;
    uint8_t kind;  // talvo::capture::Kind
    uint8_t direction;
    uint8_t library;
    uint8_t reserved;
    uint32_t instance;
    uint32_t connection;
};
static_assert(sizeof(CaptureRecordHead) == 32, "the file's record head");

// The kind of a record the writer acts on and never writes (the file's kinds are below it).
constexpr uint8_t kControlKind = 0x80;

class CaptureRing {
  public:
    // capacity: bytes, rounded up to a power of two.
    explicit CaptureRing(size_t capacity);
    CaptureRing(const CaptureRing&) = delete;
    CaptureRing& operator=(const CaptureRing&) = delete;

    // Any thread. Copies the record whose payload comes in `count` pieces (a line whose
    // secret fields are replaced) in; head.size is set here. False when it did not fit (the
    // line is counted as lost).
    bool push(const CaptureRecordHead& head, const char* const* parts, const size_t* lengths,
              int count);

    // Any thread. A record for the writer only (kind kControlKind, never written to a file),
    // in its place among the lines; false when it did not fit.
    bool pushControl(const CaptureRecordHead& head, const void* payload, size_t length);
    // How many control records were pushed so far: a pass that saw no new one has none.
    uint64_t controls() const { return controls_.load(std::memory_order_acquire); }

    // The writer thread. The bytes written so far and not yet released: [tail(), head()).
    uint64_t tail() const { return tail_.load(std::memory_order_relaxed); }
    uint64_t head() const { return head_.load(std::memory_order_acquire); }
    // The head of the record that starts at `at`, and any bytes from the ring.
    CaptureRecordHead headAt(uint64_t at) const;
    void readAt(uint64_t at, void* out, size_t length) const;
    // Where the last record before `head` (a head() read earlier) starts, when it can be told
    // without walking the records: false when another was added meanwhile.
    bool lastBefore(uint64_t head, uint64_t* start) const;
    // [at, at + length) as at most two pieces; returns how many.
    int pieces(uint64_t at, size_t length, iovec out[2]) const;
    // The writer is done with everything before `to`.
    void release(uint64_t to) { tail_.store(to, std::memory_order_release); }
    // The writer thread: the lines lost since the last lost record, when it has written
    // everything before them (the ring is empty); else 0 and they stay counted.
    uint64_t takeLostIfEmpty();

    size_t maxPayload() const { return capacity_ / 2; }

  private:
    bool fits(size_t bytes);
    void copyIn(uint64_t at, const void* data, size_t length);
    void lock();
    void unlock() { busy_.clear(std::memory_order_release); }

    const size_t capacity_;
    std::unique_ptr<char[]> bytes_;
    std::atomic_flag busy_ = ATOMIC_FLAG_INIT;
    uint64_t lost_ = 0;  // under busy_
    // The producers' last look at the writer's index: read again only when it says full, so
    // the two sides rarely share a cache line.
    uint64_t tailSeen_ = 0;                      // under busy_
    alignas(64) std::atomic<uint64_t> head_{0};  // written by producers under busy_
    std::atomic<uint64_t> lastStart_{0};         // of the newest record; producers, busy_
    std::atomic<uint64_t> controls_{0};          // control records pushed; producers, busy_
    alignas(64) std::atomic<uint64_t> tail_{0};  // written by the writer
};

}  // namespace TALVOAPI
