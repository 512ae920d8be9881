// Cuts a received byte stream into lines. Owned by one connection and used only on its
// io thread. A line ends at "\n"; a preceding "\r" is stripped and reported, so callers can
// tell a proper "\r\n" line from a bare-LF one. An incomplete line is kept for the next feed.
// A line longer than the cap (hostile or broken input) is dropped up to its "\n" and counted;
// the stream stays usable, so the connection survives it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace talvo::sim {

class LineReader {
  public:
    explicit LineReader(size_t maxLineBytes) : maxLineBytes_(maxLineBytes) {}

    // Calls onLine(std::string_view line, bool crlf) for each complete line, in order.
    template <class OnLine>
    void feed(const char* data, size_t size, OnLine&& onLine) {
        size_t pos = 0;
        while (pos < size) {
            const void* hit = std::memchr(data + pos, '\n', size - pos);
            if (hit == nullptr) {
                keepPartial(data + pos, size - pos);
                return;
            }
            size_t len = static_cast<size_t>(static_cast<const char*>(hit) - (data + pos));
            if (skipping_) {
                skipping_ = false;  // the end of a dropped line
            } else if (partial_.size() + len > maxLineBytes_) {
                ++droppedLines_;
                partial_.clear();
            } else {
                partial_.append(data + pos, len);
                bool crlf = !partial_.empty() && partial_.back() == '\r';
                if (crlf) partial_.pop_back();
                onLine(std::string_view(partial_), crlf);
                partial_.clear();
            }
            pos += len + 1;
        }
    }

    size_t pendingBytes() const { return partial_.size(); }
    uint64_t droppedLines() const { return droppedLines_; }
    bool skipping() const { return skipping_; }

  private:
    void keepPartial(const char* data, size_t size) {
        if (skipping_) return;
        if (partial_.size() + size > maxLineBytes_) {
            ++droppedLines_;
            partial_.clear();
            partial_.shrink_to_fit();
            skipping_ = true;
            return;
        }
        partial_.append(data, size);
    }

    size_t maxLineBytes_;
    std::string partial_;
    bool skipping_ = false;
    uint64_t droppedLines_ = 0;
};

}  // namespace talvo::sim
