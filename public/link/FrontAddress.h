// One entry of a front address list, "scheme://host:port", as both libraries and the
// simulator read it. The scheme is the text before the first ":"; the two characters after
// that ":" are passed over unchecked (normally "//"); the host runs to the next ":" (or is a
// bracketed IPv6 literal); the port is the decimal value of the rest. Pure text handling.
#pragma once

#include <string>
#include <vector>

namespace TALVOAPI {

struct FrontAddress {
    std::string scheme;    // as written; SchemeIs compares without regard to case
    std::string host;      // empty when the entry has no second ":"
    std::string portText;  // the text after that ":" ("5000", "5000,10.0.0.5")
    int port = 0;          // atoi of portText
    bool hasHost = false;  // the entry had a second ":"

    bool SchemeIs(const char* name) const;
};

// False when the entry yields nothing: no ":", or fewer than two characters after it. An
// entry without a second ":" yields a scheme only (hasHost false).
bool ParseFrontAddress(const std::string& entry, FrontAddress& out);

// Cuts a ";"-separated list (at most 4095 characters are read) into entries of at most 256
// characters. Empty entries are kept (they yield nothing); an empty list has no entry.
std::vector<std::string> SplitFrontList(const char* list);

}  // namespace TALVOAPI
