// Integer and price writers of the appender-style request encoder.
// Pure functions on caller buffers: no allocation, no formatted printing, any thread.
// They sit on the order path (request -> socket), so they are inline.
#pragma once

#include <cstddef>
#include <cstring>

namespace TALVOAPI {

// Room int2s needs at most: "-9223372036854775808" and the NUL.
constexpr size_t kInt2sMaxChars = 21;
// Room price2s needs at most: "-" + 18 digits + "." + 4 digits + NUL.
constexpr size_t kPrice2sMaxChars = 25;
// Prices whose integer part reaches this bound are not encodable.
constexpr double kPriceIntegerLimit = 1e18;

// Writes value in decimal (leading "-" for negatives, no leading zeros),
// NUL-terminates, returns the number of characters written (without the NUL).
// out must hold kInt2sMaxChars bytes.
inline int int2s(long value, char* out) noexcept {
    char digits[20];
    // Negating in unsigned arithmetic keeps LONG_MIN defined.
    unsigned long rest =
        value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    int len = 0;
    if (value < 0) out[len++] = '-';
    while (count > 0) out[len++] = digits[--count];
    out[len] = '\0';
    return len;
}

// Writes a price with exactly four decimals, truncated: a negative value gets
// "-" and is negated; a value not above 1e-307 (zero, or NaN) is "0.0000";
// otherwise 1e-6 is added (so 3.99999999 becomes 4.0000), then the integer
// part, ".", and the first four fraction digits.
// Returns the length written (NUL-terminated), or -1 when the integer part
// does not fit 18 digits (infinity, absurd values): such a price cannot be
// sent, and the caller's line must fail rather than carry garbage.
// out must hold kPrice2sMaxChars bytes.
inline int price2s(double value, char* out) noexcept {
    int len = 0;
    if (value < 0) {
        out[len++] = '-';
        value = -value;
    }
    if (!(value > 1e-307)) {
        std::memcpy(out + len, "0.0000", 7);
        return len + 6;
    }
    value += 1e-6;
    if (!(value < kPriceIntegerLimit)) {
        out[0] = '\0';
        return -1;
    }
    const long whole = static_cast<long>(value);
    len += int2s(whole, out + len);
    out[len++] = '.';
    long fraction = static_cast<long>((value - static_cast<double>(whole)) * 10000.0);
    if (fraction > 9999) fraction = 9999;  // rounding of a fraction just below 1
    if (fraction < 0) fraction = 0;
    out[len + 3] = static_cast<char>('0' + fraction % 10);
    out[len + 2] = static_cast<char>('0' + fraction / 10 % 10);
    out[len + 1] = static_cast<char>('0' + fraction / 100 % 10);
    out[len] = static_cast<char>('0' + fraction / 1000);
    len += 4;
    out[len] = '\0';
    return len;
}

}  // namespace TALVOAPI
