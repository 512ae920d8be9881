// One instance's capture: the lines its front link receives and sends, with their times, go
// into a preallocated ring on the thread that has them; a writer thread of the capture writes
// them to the instance's file of the day in `dir` (see docs/capture-format.md):
//   <dir>/talvo-<trader|md>-<pid>-<instance>-<YYYYMMDD>.tcap     (the trading day the front
//                                                                  announced last; before
//                                                                  any, the UTC day)
//   <dir>/talvo-<trader|md>-<pid>-<instance>-<YYYYMMDD>-<N>.tcap (N = 2, 3, ... once a file
//                                                                  reached the size limit)
// The capturing threads never wait for the writer: what does not fit is counted and the
// count written where it was lost. Sent lines are written with their secrets masked.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "public/capture/CaptureRing.h"
#include "talvo/TALVOCapture.h"

namespace TALVOAPI {

class Capture {
  public:
    static constexpr size_t kDefaultRingBytes = size_t{8} << 20;

    // Starts the writer; error() is set (and nothing is captured) when the first file cannot
    // be opened. maxFileBytes: a file that would grow past it is closed and the next part of
    // the day opened (0: one file a day); a record is never split.
    Capture(const std::string& dir, talvo::capture::Library library,
            size_t ringBytes = kDefaultRingBytes, uint64_t maxFileBytes = 0);
    ~Capture();  // writes what the ring holds, then closes the file
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    bool ok() const { return !failed_.load(std::memory_order_acquire); }
    // Why capture stopped; read it once ok() is false.
    const std::string& error() const { return error_; }
    // The file written now (the writer's; read it while the writer cannot change it).
    const std::string& path() const { return path_; }
    uint32_t instance() const { return instance_; }

    // Any thread; never blocks, never allocates. `line` without its "\r\n" (a trailing one is
    // left out here). monotonicNs: when the line arrived, from monotonicNow(); 0: now.
    void received(uint32_t connection, const char* line, size_t length, uint64_t monotonicNs = 0);
    void sent(uint32_t connection, const char* line, size_t length);
    // A UDP datagram the md library accepted, as it came.
    void datagram(uint32_t connection, const char* data, size_t length);
    // The trading day the front announced ("YYYYMMDD"; anything else is ignored): the records
    // captured from now on go to its file. Any thread.
    void tradingDay(const char* yyyymmdd);

    // CLOCK_MONOTONIC in nanoseconds, the capture's time.
    static uint64_t monotonicNow();

    // Tests: the writer stops taking records until resumed, as a writer stuck on a slow disk.
    void holdWriter(bool hold);

  private:
    void put(talvo::capture::Kind kind, talvo::capture::Direction direction, uint32_t connection,
             const char** parts, const size_t* lengths, int count, uint64_t monotonicNs);
    void writerLoop();
    void writeOut();
    bool writeSpan(uint64_t from, uint64_t to);
    void writeLost(uint64_t lost);
    bool writeAll(const iovec* pieces, int count, size_t bytes);
    bool openFor(long day, bool nextPart);
    long fileDay(const CaptureRecordHead& head) const;
    void takeControl(uint64_t at, const CaptureRecordHead& head);
    void takeTradingDay(long day);
    std::string pathOf(long day, int part) const;
    void refreshWallOffset();
    void closeFile();

    const std::string dir_;
    const talvo::capture::Library library_;
    const uint32_t instance_;
    const uint64_t maxFileBytes_;
    CaptureRing ring_;
    // The wall clock minus the monotonic clock, renewed by the writer every pass: a capturing
    // thread reads one clock per line and derives the other.
    std::atomic<int64_t> wallOffsetNs_{0};

    // A trading day that found the ring full: the writer takes it once the ring is empty.
    std::atomic<long> lateTradingDay_{-1};

    int fd_ = -1;           // the writer's
    long tradingDay_ = -1;  // the writer's: days since 1970-01-01, -1 until announced
    // The file open was started by this capture under the UTC day, before any trading day: the
    // first trading day renames it, so a session's records stay in one file.
    bool provisional_ = false;
    uint64_t controlsSeen_ = 0;  // the writer's
    long day_ = -1;              // of the file open, days since 1970-01-01
    int part_ = 1;               // of the file open, within its day
    uint64_t fileBytes_ = 0;     // of the file open
    std::string path_;
    std::string error_;

    std::atomic<bool> failed_{false};  // a file could not be opened or written: error_ says why
    std::atomic<bool> stopping_{false};
    std::atomic<bool> held_{false};
    std::mutex wakeMutex_;
    std::condition_variable wake_;
    std::thread writer_;
};

}  // namespace TALVOAPI
