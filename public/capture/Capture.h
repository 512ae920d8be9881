// One instance's capture: the lines its front link receives and sends, with their times, go
// into a preallocated ring on the thread that has them; a writer thread of the capture writes
// them to the instance's file of the day in `dir` (see docs/capture-format.md):
//   <dir>/talvo-<trader|md>-<pid>-<instance>-<YYYYMMDD>.tcap   (the UTC day of the record)
// The capturing threads never wait for the writer: what does not fit is counted and the
// count written where it was lost. Sent lines are written with their secrets masked.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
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
    // be opened.
    Capture(const std::string& dir, talvo::capture::Library library,
            size_t ringBytes = kDefaultRingBytes);
    ~Capture();  // writes what the ring holds, then closes the file
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    bool ok() const { return !failed_.load(std::memory_order_acquire); }
    // Why capture stopped; read it once ok() is false.
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }
    uint32_t instance() const { return instance_; }

    // Any thread; never blocks, never allocates. `line` without its "\r\n" (a trailing one is
    // left out here).
    void received(uint32_t connection, const char* line, size_t length);
    void sent(uint32_t connection, const char* line, size_t length);
    // A UDP datagram the md library accepted, as it came.
    void datagram(uint32_t connection, const char* data, size_t length);

    // Tests: the writer stops taking records until resumed, as a writer stuck on a slow disk.
    void holdWriter(bool hold);

  private:
    void put(talvo::capture::Kind kind, talvo::capture::Direction direction, uint32_t connection,
             const char** parts, const size_t* lengths, int count);
    void writerLoop();
    void writeRecord(const CaptureEntry& entry, const char* payload);
    void flushOut();
    bool openFor(uint64_t wallNs);
    void closeFile();

    const std::string dir_;
    const talvo::capture::Library library_;
    const uint32_t instance_;
    CaptureRing ring_;
    static constexpr size_t kOutBytes = size_t{1} << 20;
    std::unique_ptr<char[]> payload_;  // the writer's copy of one record
    std::unique_ptr<char[]> out_;      // records not yet written to the file
    size_t outLength_ = 0;

    std::FILE* file_ = nullptr;  // the writer's
    long day_ = -1;              // of the file open
    std::string path_;
    std::string error_;

    std::atomic<bool> failed_{false};  // a file could not be opened: error_ says why
    std::atomic<bool> stopping_{false};
    std::atomic<bool> held_{false};
    std::mutex wakeMutex_;
    std::condition_variable wake_;
    std::thread writer_;
};

}  // namespace TALVOAPI
