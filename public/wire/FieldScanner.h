// In-place cursor over the fields of one received line.
// The line is the caller's (NUL-terminated, without "\r\n"); fields are views
// into it, nothing is copied. One scanner per line, used by one thread.
#pragma once

#include <cstddef>
#include <cstring>

namespace TALVOAPI {

// One field of a line: [data, data + size). The byte after it is "|" or the
// line's terminating NUL, so C conversions (atoi, atof) stop at its end.
struct FieldView {
    const char* data = nullptr;
    size_t size = 0;

    bool empty() const noexcept { return size == 0; }
    bool Equals(const char* text) const noexcept {
        const size_t n = std::strlen(text);
        return n == size && std::memcmp(data, text, n) == 0;
    }
};

// Yields the fields of "a|b||c|" as "a", "b", "", "c", "": a field starts at
// the beginning of the line and after every "|", and runs to the next "|" or
// the end of the line. An empty line has one empty field.
class FieldScanner {
  public:
    FieldScanner(const char* line, size_t length) noexcept
        : pos_(line), end_(line + length), done_(line == nullptr) {}

    // Stores the next field in *field; false once the line has ended before a
    // field starts (then *field is untouched).
    bool Next(FieldView* field) noexcept {
        if (done_) return false;
        const void* bar = std::memchr(pos_, '|', static_cast<size_t>(end_ - pos_));
        if (bar != nullptr) {
            const char* sep = static_cast<const char*>(bar);
            field->data = pos_;
            field->size = static_cast<size_t>(sep - pos_);
            pos_ = sep + 1;
        } else {
            field->data = pos_;
            field->size = static_cast<size_t>(end_ - pos_);
            pos_ = end_;
            done_ = true;
        }
        return true;
    }

    // Passes over up to n fields; returns how many there were.
    size_t Skip(size_t n) noexcept {
        FieldView ignored;
        size_t skipped = 0;
        while (skipped < n && Next(&ignored)) ++skipped;
        return skipped;
    }

    // True once every field has been returned.
    bool Done() const noexcept { return done_; }

  private:
    const char* pos_;
    const char* end_;
    bool done_;
};

}  // namespace TALVOAPI
