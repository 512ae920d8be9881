// Parsing of one md front address entry "scheme://host:port" (udpm also "group,local").
// Pure text handling; any thread.
#pragma once

#include <string>
#include <vector>

namespace TALVOAPI {

struct MdAddressEntry {
    std::string scheme;  // lower case
    std::string host;
    int port = 0;
    std::string portText;  // the text after the second ":" ("5000", "5000,10.0.0.5")
};

// False when the entry is unusable: no ":", fewer than two characters after it, no second
// ":", or a port that evaluates to 0. The first ":" and the two characters after it are
// skipped unchecked (normally "://").
bool ParseMdAddress(const std::string& entry, MdAddressEntry& out);

// One entry of a front list (a library type, so the vector's code stays unexported).
struct MdAddressText {
    std::string text;
};

// Splits a ";"-separated list; empty entries are kept (and are unusable).
std::vector<MdAddressText> SplitMdAddressList(const char* list);

// "udpm": the group must lie between "224.0.0.1" and "239.255.255.255", compared as strings.
bool MulticastGroupInRange(const std::string& group);

}  // namespace TALVOAPI
