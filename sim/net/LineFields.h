// A received line cut at every "|" into views of its fields (field 0 is the message code).
// The views point into the line the caller keeps alive. Used on the io thread by handlers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvo::sim {

// The message code of a line: its first field when that is a plain decimal number.
std::optional<int> lineCode(std::string_view line);

class LineFields {
  public:
    explicit LineFields(std::string_view line);

    std::string_view line() const { return line_; }
    std::optional<int> code() const { return lineCode(line_); }
    size_t size() const { return fields_.size(); }
    bool has(size_t index) const { return index < fields_.size(); }
    // The field at index, or an empty view when the line has fewer fields.
    std::string_view operator[](size_t index) const;
    std::string text(size_t index) const { return std::string((*this)[index]); }
    // A decimal field, or fallback when the field is missing, empty or not a number.
    long number(size_t index, long fallback = 0) const;

  private:
    std::string_view line_;
    std::vector<std::string_view> fields_;
};

}  // namespace talvo::sim
