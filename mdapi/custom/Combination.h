// Combined-instrument names: "ASP " followed by two or three legs joined with "&". Splitting a
// name into legs, the validity rules of a combination and the name built back from legs.
// Pure functions; any thread.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace TALVOAPI {

constexpr char kCombinedPrefix[] = "ASP ";
constexpr size_t kCombinedNameSize = 72;  // the record's width: at most 71 characters
constexpr size_t kLegMaxChars = 256;

// The legs of "ASP a&b[&c]" (empty legs count). False unless the text is longer than nine
// characters, starts with "ASP " and has two or three legs.
bool SplitCombination(const char* text, std::vector<std::string>* legs);

// Splits the front's leg list "a,b[,c]" (empty legs count).
std::vector<std::string> SplitLegList(const char* list);

// "ASP a&b[&c]" into out (cut to cap - 1 characters).
void CombinedName(char* out, size_t cap, const std::vector<std::string>& legs);

// True when the combination is NOT valid: the first two legs empty or equal; three legs of
// different products or with numbers not strictly increasing or decreasing. A leg that
// cannot travel in the request line (a separator, a line break, over 256 characters) is not
// valid either.
bool CombinationInvalid(const std::vector<std::string>& legs);

}  // namespace TALVOAPI
