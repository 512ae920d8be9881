// Appender-style encoder of one request line into a caller's fixed buffer.
// The caller owns the buffer; one encoder per line, used by one thread.
// No allocation and no formatted printing: this is the order path.
#pragma once

#include <cstddef>
#include <cstring>

#include "public/wire/NumberWriter.h"

namespace TALVOAPI {

// Usage: FieldEncoder enc(buf);  enc.AddCode(1021); enc.AddText(account);
//        enc.AddInt(localOrderID); enc.AddPrice(price); ...; int len = enc.Finish();
//
// Rules: the code and every integer field are always written; a text field is
// appended ("|" + text) only while the line stays below the capacity, else it
// and its separator are dropped silently and the next field follows directly;
// a character field is the raw character after "|"; prices have four decimals.
// A non-text field or the closing "\r\n" that does not fit, or a price that
// cannot be written, fails the whole line: Finish() then returns -1 and the
// buffer holds an empty string, so nothing half-built is ever sent.
class FieldEncoder {
  public:
    static constexpr size_t kDefaultCapacity = 1024;

    explicit FieldEncoder(char* buffer, size_t capacity = kDefaultCapacity) noexcept
        : buf_(buffer), cap_(capacity) {
        if (cap_ == 0) {
            failed_ = true;
        } else {
            buf_[0] = '\0';
        }
    }

    FieldEncoder(const FieldEncoder&) = delete;
    FieldEncoder& operator=(const FieldEncoder&) = delete;

    // The message code: the first field, without a separator.
    void AddCode(long code) noexcept {
        char tmp[kInt2sMaxChars];
        const int n = int2s(code, tmp);
        Append(tmp, static_cast<size_t>(n));
    }

    // An int, long or short field: "|" and the decimal value.
    void AddInt(long value) noexcept {
        char tmp[1 + kInt2sMaxChars];
        tmp[0] = '|';
        const int n = int2s(value, tmp + 1);
        Append(tmp, static_cast<size_t>(n) + 1);
    }

    // A text field of known length. Dropped (with its "|") when the line
    // length plus the text length would not stay below the capacity; the
    // terminating NUL must fit as well.
    void AddText(const char* text, size_t length) noexcept {
        // Written without sums that could wrap: len_ < cap_ always holds.
        if (failed_ || cap_ - len_ < 2 || length > cap_ - len_ - 2) return;
        buf_[len_++] = '|';
        std::memcpy(buf_ + len_, text, length);
        len_ += length;
        buf_[len_] = '\0';
    }

    void AddText(const char* text) noexcept { AddText(text, std::strlen(text)); }

    // A single raw character after "|".
    void AddChar(char c) noexcept {
        const char tmp[2] = {'|', c};
        Append(tmp, 2);
    }

    // A double with exactly four truncated decimals (see price2s).
    void AddPrice(double value) noexcept {
        char tmp[1 + kPrice2sMaxChars];
        tmp[0] = '|';
        const int n = price2s(value, tmp + 1);
        if (n < 0) {
            failed_ = true;
            return;
        }
        Append(tmp, static_cast<size_t>(n) + 1);
    }

    // An absent value: just the separator ("||" on the wire).
    void AddEmpty() noexcept { Append("|", 1); }

    // Closes the line with "\r\n". Returns the line length (without the NUL),
    // or -1 when the line failed; then the buffer holds an empty string.
    int Finish() noexcept {
        Append("\r\n", 2);
        if (failed_) {
            if (cap_ > 0) buf_[0] = '\0';
            return -1;
        }
        return static_cast<int>(len_);
    }

    size_t Length() const noexcept { return len_; }
    bool Failed() const noexcept { return failed_; }

  private:
    void Append(const char* bytes, size_t n) noexcept {
        if (failed_) return;
        if (n >= cap_ - len_) {
            failed_ = true;
            return;
        }
        std::memcpy(buf_ + len_, bytes, n);
        len_ += n;
        buf_[len_] = '\0';
    }

    char* buf_;
    size_t cap_;
    size_t len_ = 0;
    bool failed_ = false;
};

}  // namespace TALVOAPI
