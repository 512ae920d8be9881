// Combined-instrument names and their validity (see Combination.h).
#include "mdapi/custom/Combination.h"

#include <cstdlib>
#include <cstring>

namespace TALVOAPI {

namespace {

// Every separator starts a new part: "a,,b" gives "a", "", "b", a text ending in the separator
// gives a trailing empty part, and an empty text gives one empty part.
std::vector<std::string> splitAt(const char* text, char separator) {
    std::vector<std::string> parts;
    const char* p = text;
    for (;;) {
        const char* next = std::strchr(p, separator);
        if (next == nullptr) {
            parts.emplace_back(p);
            return parts;
        }
        parts.emplace_back(p, static_cast<size_t>(next - p));
        p = next + 1;
    }
}

// The product is what comes before the first digit; the number the integer value of the rest.
void productAndNumber(const std::string& leg, std::string* product, long* number) {
    // Example: "rb2405" gives product "rb" and number 2405; a leg without digits keeps the whole
    // leg as product and number 0.
    const size_t digit = leg.find_first_of("0123456789");
    *product = leg.substr(0, digit);
    *number = digit == std::string::npos ? 0 : std::atol(leg.c_str() + digit);
}

// A leg can travel in the request line only when it has at most 256 characters and holds none of
// "|", ",", CR or LF.
bool travels(const std::string& leg) {
    return leg.size() <= kLegMaxChars && leg.find_first_of("|,\r\n") == std::string::npos;
}

}  // namespace

bool SplitCombination(const char* text, std::vector<std::string>* legs) {
    legs->clear();
    const size_t prefix = sizeof kCombinedPrefix - 1;
    // More than nine characters means "ASP " plus at least six more, so "ASP a&b" (seven
    // characters) is refused although it has two legs.
    if (text == nullptr || std::strlen(text) <= 9 ||
        std::strncmp(text, kCombinedPrefix, prefix) != 0) {
        return false;
    }
    *legs = splitAt(text + prefix, '&');
    // "ASP a&b&c&d" is refused, but legs still holds its four parts.
    return legs->size() == 2 || legs->size() == 3;
}

std::vector<std::string> SplitLegList(const char* list) { return splitAt(list, ','); }

void CombinedName(char* out, size_t cap, const std::vector<std::string>& legs) {
    std::string name = kCombinedPrefix;
    for (size_t i = 0; i < legs.size(); ++i) {
        if (i > 0) name += '&';
        name += legs[i];
    }
    // With cap 0 nothing is written; otherwise the name is cut to cap - 1 characters and always
    // terminated.
    if (cap == 0) return;
    const size_t n = name.size() < cap - 1 ? name.size() : cap - 1;
    std::memcpy(out, name.data(), n);
    out[n] = '\0';
}

bool CombinationInvalid(const std::vector<std::string>& legs) {
    if (legs.size() != 2 && legs.size() != 3) return true;
    for (const std::string& leg : legs) {
        if (!travels(leg)) return true;
    }
    // Only the first two legs are tested for emptiness; a two-leg combination is valid once these
    // pass.
    if (legs[0].empty() || legs[1].empty() || legs[0] == legs[1]) return true;
    if (legs.size() == 2) return false;
    std::string products[3];
    long numbers[3];
    // Example: "rb2405", "rb2410", "rb2501" share a product and increase, so they are valid;
    // "rb2405", "rb2501", "rb2410" neither increase nor decrease and are refused.
    for (size_t i = 0; i < 3; ++i) productAndNumber(legs[i], &products[i], &numbers[i]);
    if (products[0] != products[1] || products[1] != products[2]) return true;
    const bool increasing = numbers[0] < numbers[1] && numbers[1] < numbers[2];
    const bool decreasing = numbers[0] > numbers[1] && numbers[1] > numbers[2];
    return !increasing && !decreasing;
}

}  // namespace TALVOAPI
