// An API instance's own log file: lines whose level is above the instance's threshold, each
// behind the local time "hh:mm:ss.uuuuuu ", written whole and flushed. The instance owns it;
// any thread may write. A line is built in a 4096-byte buffer and cut to fit it.
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace TALVOAPI {

class InstanceLog {
  public:
    static constexpr size_t kLineCap = 4096;

    InstanceLog() = default;
    ~InstanceLog() { close(); }
    InstanceLog(const InstanceLog&) = delete;
    InstanceLog& operator=(const InstanceLog&) = delete;

    // Opens path for appending; false (logging stays off) when it cannot be opened.
    bool open(const char* path);
    // Closes the file, if open; a write running on another thread finishes first.
    void close();
    bool isOpen() const { return file_.load(std::memory_order_acquire) != nullptr; }

    int threshold() const { return threshold_.load(std::memory_order_relaxed); }
    // The threshold itself, for a caller that tests it without this header.
    const std::atomic<int>& thresholdValue() const { return threshold_; }
    void setThreshold(int level) { threshold_.store(level, std::memory_order_relaxed); }
    // True when a line of this level would be written: the one test on hot paths.
    bool shows(int level) const { return level > threshold() && isOpen(); }

    // One line: the time, the formatted message, "\r\n".
    void write(int level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void vwrite(int level, const char* format, va_list args);
    // The time, then text as it is (a record dump brings its own line ends).
    void writeText(int level, const char* text);

  private:
    std::atomic<FILE*> file_{nullptr};
    std::atomic<int> threshold_{0};
    std::mutex mutex_;  // a close never overlaps a write
};

}  // namespace TALVOAPI
