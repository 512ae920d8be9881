// md front address parsing (see MdAddress.h).
#include "mdapi/connection/MdAddress.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace TALVOAPI {

bool ParseMdAddress(const std::string& entry, MdAddressEntry& out) {
    const size_t colon = entry.find(':');
    // The ":" and the two characters after it ("//") are passed over unchecked.
    if (colon == std::string::npos || entry.size() < colon + 3) return false;
    const size_t hostStart = colon + 3;
    const size_t second = entry.find(':', hostStart);
    if (second == std::string::npos) return false;
    out.scheme = entry.substr(0, colon);
    for (char& c : out.scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    out.host = entry.substr(hostStart, second - hostStart);
    out.portText = entry.substr(second + 1);
    out.port = std::atoi(out.portText.c_str());
    return out.port != 0;
}

// Each ";" ends an entry, so "a;;b;" yields "a", "", "b" and a trailing "".
std::vector<MdAddressText> SplitMdAddressList(const char* list) {
    std::vector<MdAddressText> entries;
    const char* p = list;
    for (;;) {
        const char* end = std::strchr(p, ';');
        if (end == nullptr) {
            entries.push_back(MdAddressText{std::string(p)});
            return entries;
        }
        entries.push_back(MdAddressText{std::string(p, static_cast<size_t>(end - p))});
        p = end + 1;
    }
}

bool MulticastGroupInRange(const std::string& group) {
    return std::strcmp(group.c_str(), "224.0.0.1") >= 0 &&
           std::strcmp(group.c_str(), "239.255.255.255") <= 0;
}

}  // namespace TALVOAPI
