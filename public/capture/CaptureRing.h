// The bytes between the threads that capture lines and the capture's writer thread: a
// preallocated ring of records (a fixed header, then the payload), filled by any thread under
// a short spin lock that only covers the copy, emptied by the one writer. A record that does
// not fit is counted, never waited for; the count goes into the ring as a "lost" record at the
// first place one fits.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace TALVOAPI {

struct CaptureEntry {
    uint64_t monotonicNs;
    uint64_t wallNs;
    uint32_t length;  // of the payload that follows in the ring
    uint32_t connection;
    uint8_t kind;  // talvo::capture::Kind
    uint8_t direction;
    uint8_t pad[6];
};

class CaptureRing {
  public:
    // capacity: bytes, rounded up to a power of two.
    explicit CaptureRing(size_t capacity);
    CaptureRing(const CaptureRing&) = delete;
    CaptureRing& operator=(const CaptureRing&) = delete;

    // Any thread. Copies entry.length bytes of `data` in; false when they did not fit (the
    // line is counted as lost).
    bool push(const CaptureEntry& entry, const char* data);
    // The same for a payload in `count` pieces (a line whose secret fields are replaced).
    bool push(const CaptureEntry& entry, const char* const* parts, const size_t* lengths,
              int count);

    // The writer thread. Copies the oldest record out (payload into `payload`, which holds
    // maxPayload() bytes); false when empty.
    bool pop(CaptureEntry* entry, char* payload);
    // The writer thread, when the ring is empty: the lines lost since the last lost record.
    uint64_t takeLost();

    size_t maxPayload() const { return capacity_ / 2; }

  private:
    bool fits(size_t bytes);
    void copyIn(uint64_t at, const void* data, size_t length);
    void copyOut(uint64_t at, void* data, size_t length) const;
    void lock();
    void unlock() { busy_.clear(std::memory_order_release); }

    const size_t capacity_;
    std::unique_ptr<char[]> bytes_;
    std::atomic_flag busy_ = ATOMIC_FLAG_INIT;
    uint64_t lost_ = 0;  // under busy_
    // Each side's last look at the other's index: the shared one is read again only when the
    // cached one says full (producers) or empty (writer), so the sides rarely share a line.
    uint64_t tailSeen_ = 0;                      // under busy_
    alignas(64) std::atomic<uint64_t> head_{0};  // written by producers under busy_
    alignas(64) std::atomic<uint64_t> tail_{0};  // written by the writer
    uint64_t headSeen_ = 0;                      // the writer's
};

}  // namespace TALVOAPI
