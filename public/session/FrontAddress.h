// Splits one front address "proto://host:port" into its parts. The two characters
// after the protocol's ":" are skipped unchecked (normally "//"). Pure text
// handling, callable from any thread.
#pragma once

#include <string>

namespace TALVOAPI {

struct FrontAddress {
    std::string protocol;  // everything before the first ':'
    std::string host;      // empty when the address has no second ':'
    int port = 0;
    bool hasHost = false;
};

// Returns false when the address yields nothing (no ':' or fewer than two
// characters after it). An address without a second ':' yields a protocol only.
bool getAddress(const char* address, FrontAddress& out);

// Cuts a ';'-separated list into addresses of at most 256 characters each; empty
// addresses are kept (they yield no protocol and are skipped by the caller).
int splitFrontList(const char* list, std::string* out, int maxCount);

}  // namespace TALVOAPI
