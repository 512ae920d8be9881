// Field splitting and number parsing for received lines (see LineFields.h).
#include "sim/net/LineFields.h"

#include <charconv>

namespace talvo::sim {
namespace {

// A field counts only when from_chars consumes all of it: "12a", " 12" and "+12" give nullopt,
// "-5" parses, and text beyond long's range fails with result_out_of_range.
std::optional<long> parseDecimal(std::string_view text) {
    if (text.empty()) return std::nullopt;
    long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<int> lineCode(std::string_view line) {
    // Without a '|', find gives npos and substr keeps the whole line, so "1002|x" and "1002" both
    // give 1002, while "-1" or "2000000" fail the range check.
    std::string_view first = line.substr(0, line.find('|'));
    auto value = parseDecimal(first);
    if (!value || *value < 0 || *value > 1000000) return std::nullopt;
    return static_cast<int>(*value);
}

LineFields::LineFields(std::string_view line) : line_(line) {
    size_t start = 0;
    // Each '|' closes a field, so "a||b" gives three fields, a trailing '|' adds an empty last
    // field, and an empty line gives one empty field.
    while (true) {
        size_t bar = line.find('|', start);
        if (bar == std::string_view::npos) {
            fields_.push_back(line.substr(start));
            return;
        }
        fields_.push_back(line.substr(start, bar - start));
        start = bar + 1;
    }
}

std::string_view LineFields::operator[](size_t index) const {
    return index < fields_.size() ? fields_[index] : std::string_view();
}

long LineFields::number(size_t index, long fallback) const {
    auto value = parseDecimal((*this)[index]);
    return value ? *value : fallback;
}

}  // namespace talvo::sim
