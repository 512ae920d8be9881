// Cuts a front's byte stream into whole "\r\n"-terminated lines. One reader per
// connection side: the thread that reads the socket (or the one consuming its
// buffers) owns it; reset() starts a new connection with an empty carry.
// A line longer than kMaxLine is dropped whole (reported once through onDrop),
// never handed on cut, and the line after it arrives intact.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>

namespace TALVOAPI {

class LineReader {
  public:
    // The longest line delivered, without its "\r\n".
    static constexpr size_t kMaxLine = 64 * 1024;

    LineReader() : carry_(new char[kMaxLine + 2]) {}
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // Forgets any partial line: the next byte starts a new line.
    void reset() {
        carryLen_ = 0;
        discarding_ = false;
        crPending_ = false;
    }
    size_t carried() const { return carryLen_; }
    bool discarding() const { return discarding_; }

    // Feeds received bytes. `data` is writable: complete lines are cut in place
    // and passed NUL-terminated as onLine(char* line, size_t length); onDrop(size_t
    // seen) is called once per over-long line. The callbacks may not feed this reader.
    template <class OnLine, class OnDrop>
    void feed(char* data, size_t n, OnLine&& onLine, OnDrop&& onDrop) {
        char* p = data;
        char* const end = data + n;
        if (discarding_) {
            p = skipDiscarded(p, end);
            if (p == nullptr) return;
        } else if (carryLen_ > 0) {
            p = finishCarried(p, end, onLine, onDrop);
            if (p == nullptr) return;
        }
        while (p < end) {
            char* cr = findEnd(p, end);
            if (cr == nullptr) break;
            size_t len = static_cast<size_t>(cr - p);
            if (len > kMaxLine) {
                onDrop(len);
            } else {
                *cr = '\0';
                onLine(p, len);
            }
            p = cr + 2;
        }
        if (p < end) keepTail(p, static_cast<size_t>(end - p), onDrop);
    }

  private:
    // The first "\r\n" in [p, end): the '\r', or null.
    static char* findEnd(char* p, char* end) {
        while (p < end) {
            char* cr = static_cast<char*>(std::memchr(p, '\r', static_cast<size_t>(end - p)));
            if (cr == nullptr || cr + 1 >= end) return nullptr;
            if (cr[1] == '\n') return cr;
            p = cr + 1;
        }
        return nullptr;
    }

    // Inside a dropped line: the first byte after its end, or null when it goes on.
    char* skipDiscarded(char* p, char* end) {
        if (p == end) return nullptr;
        if (crPending_ && *p == '\n') {
            discarding_ = crPending_ = false;
            return p + 1;
        }
        char* cr = findEnd(p, end);
        if (cr == nullptr) {
            crPending_ = end[-1] == '\r';
            return nullptr;
        }
        discarding_ = crPending_ = false;
        return cr + 2;
    }

    // Completes the carried line with the new bytes: the first byte after it, or
    // null when the bytes were all taken (or all dropped).
    template <class OnLine, class OnDrop>
    char* finishCarried(char* p, char* end, OnLine& onLine, OnDrop& onDrop) {
        if (p == end) return nullptr;
        if (carry_[carryLen_ - 1] == '\r' && *p == '\n') {
            size_t len = carryLen_ - 1;
            carryLen_ = 0;
            carry_[len] = '\0';
            onLine(carry_.get(), len);
            return p + 1;
        }
        char* cr = findEnd(p, end);
        if (cr == nullptr) {
            size_t more = static_cast<size_t>(end - p);
            size_t had = carryLen_;
            carryLen_ = 0;
            keepTailJoined(had, p, more, onDrop);
            return nullptr;
        }
        size_t more = static_cast<size_t>(cr - p);
        size_t len = carryLen_ + more;
        carryLen_ = 0;
        if (len > kMaxLine) {
            onDrop(len);
        } else {
            std::memcpy(carry_.get() + len - more, p, more);
            carry_[len] = '\0';
            onLine(carry_.get(), len);
        }
        return cr + 2;
    }

    // An unterminated tail: carried when it may still become a line of at most
    // kMaxLine (its "\r" may be the first half of the end), else dropped.
    template <class OnDrop>
    void keepTail(const char* p, size_t n, OnDrop& onDrop) {
        keepTailJoined(0, p, n, onDrop);
    }
    template <class OnDrop>
    void keepTailJoined(size_t had, const char* p, size_t n, OnDrop& onDrop) {
        size_t total = had + n;
        bool endsInCr = p[n - 1] == '\r';
        if (total - (endsInCr ? 1 : 0) > kMaxLine) {
            onDrop(total);
            discarding_ = true;
            crPending_ = endsInCr;
            return;
        }
        std::memcpy(carry_.get() + had, p, n);
        carryLen_ = total;
    }

    std::unique_ptr<char[]> carry_;
    size_t carryLen_ = 0;
    bool discarding_ = false;
    bool crPending_ = false;  // a dropped line's last byte so far was '\r'
};

}  // namespace TALVOAPI
