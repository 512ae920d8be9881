// Conversion rules from one received field into a record member.
// Pure inline functions, any thread; they run on the socket -> callback path.
// Conversions stay inside the field, except the atof fallback for unusual
// doubles, which relies on the "|" or NUL that follows every scanned field.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "public/wire/FieldScanner.h"

namespace TALVOAPI {

namespace wire_detail {

// Fields of one or two characters, the common case: "7" -> 7, "-3" -> -3,
// "09" -> 9, "-0" -> 0. No validation, as on the wire ("a" yields 'a' - '0').
// Empty yields 0.
inline long ShortIntegerField(const FieldView& f) noexcept {
    if (f.size == 0) return 0;
    if (f.size == 1) return f.data[0] - '0';
    if (f.data[0] == '-') return -(f.data[1] - '0');
    return 10 * (f.data[0] - '0') + (f.data[1] - '0');
}

inline bool IsCSpace(char c) noexcept { return c == ' ' || (c >= '\t' && c <= '\r'); }

// atol of the field, bounded by its end: leading blanks, an optional sign,
// digits up to the first other character, saturation at the long range.
// The byte after a field is "|" or NUL, where atol stops as well, so the
// result is the same without relying on the terminator.
inline long DecimalField(const FieldView& f) noexcept {
    const char* p = f.data;
    const char* const end = f.data + f.size;
    while (p < end && IsCSpace(*p)) ++p;
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
    const unsigned long limit = negative ? 9223372036854775808UL : 9223372036854775807UL;
    unsigned long value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        const unsigned digit = static_cast<unsigned>(*p - '0');
        if (value > (limit - digit) / 10) {
            value = limit;  // saturate, and keep consuming digits
            continue;
        }
        value = value * 10 + digit;
    }
    return negative ? static_cast<long>(0UL - value) : static_cast<long>(value);
}

// atof of the field. Plain decimals ("-3456.78", "12", ".5") with at most 15
// digits are exact integers over an exact power of ten, so one division gives
// the correctly rounded value that strtod gives; anything else (exponents,
// blanks, inf, long mantissas) goes to atof itself.
inline double DoubleField(const FieldView& f) noexcept {
    static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = f.data;
    const char* const end = f.data + f.size;
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
    unsigned long mantissa = 0;
    int digits = 0;
    int fractionDigits = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p, ++digits) {
        mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
    }
    if (p < end && *p == '.') {
        for (++p; p < end && *p >= '0' && *p <= '9'; ++p, ++digits, ++fractionDigits) {
            mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
        }
    }
    if (p != end || digits == 0 || digits > 15) return std::atof(f.data);
    const double value = static_cast<double>(mantissa) / kPow10[fractionDigits];
    return negative ? -value : value;
}

}  // namespace wire_detail

inline int FieldToInt(const FieldView& f) noexcept {
    if (f.size <= 2) return static_cast<int>(wire_detail::ShortIntegerField(f));
    return static_cast<int>(wire_detail::DecimalField(f));  // atoi: the long, cut to int
}

inline long FieldToLong(const FieldView& f) noexcept {
    if (f.size <= 2) return wire_detail::ShortIntegerField(f);
    return wire_detail::DecimalField(f);
}

inline short FieldToShort(const FieldView& f) noexcept { return static_cast<short>(FieldToInt(f)); }

inline double FieldToDouble(const FieldView& f) noexcept {
    if (f.size == 0) return 0.0;
    return wire_detail::DoubleField(f);
}

// The first character; an empty field leaves *member unchanged.
inline void FieldToChar(const FieldView& f, char* member) noexcept {
    if (f.size != 0) *member = f.data[0];
}

// Copies min(size, width - 1) characters and terminates; an empty field (or a
// zero width) leaves the member unchanged.
inline void FieldToText(const FieldView& f, char* member, size_t width) noexcept {
    if (f.size == 0 || width == 0) return;
    const size_t n = f.size < width - 1 ? f.size : width - 1;
    std::memcpy(member, f.data, n);
    member[n] = '\0';
}

template <size_t W>
inline void FieldToText(const FieldView& f, char (&member)[W]) noexcept {
    FieldToText(f, member, W);
}

}  // namespace TALVOAPI
