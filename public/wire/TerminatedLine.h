// A NUL-terminated copy of a line held elsewhere without its NUL (a capture file's payload),
// for the decoders that need line[length] == '\0'. Lines of usual size stay on the stack;
// a longer one is copied to the heap. Cold paths only (reading captures).
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

namespace TALVOAPI {

class TerminatedLine {
  public:
    TerminatedLine(const char* data, size_t length) : length_(length) {
        if (length < sizeof small_) {
            if (length > 0) std::memcpy(small_, data, length);
            small_[length] = '\0';
            text_ = small_;
        } else {
            large_.assign(data, length);  // std::string keeps the NUL after its end
            text_ = large_.c_str();
        }
    }
    TerminatedLine(const TerminatedLine&) = delete;
    TerminatedLine& operator=(const TerminatedLine&) = delete;

    const char* c_str() const { return text_; }
    size_t length() const { return length_; }

  private:
    char small_[2048];
    std::string large_;
    const char* text_ = nullptr;
    size_t length_;
};

}  // namespace TALVOAPI
