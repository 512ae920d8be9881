// Front address lists and entries (see FrontAddress.h).
#include "public/link/FrontAddress.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>

namespace TALVOAPI {

namespace {
// The list is read no further than 4095 bytes, and each entry is cut to 256.
constexpr size_t kMaxList = 4095;
constexpr size_t kMaxEntry = 256;
}  // namespace

bool FrontAddress::SchemeIs(const char* name) const {
    return ::strcasecmp(scheme.c_str(), name) == 0;
}

bool ParseFrontAddress(const std::string& entry, FrontAddress& out) {
    out = FrontAddress();
    const size_t colon = entry.find(':');
    if (colon == std::string::npos || entry.size() < colon + 3) return false;
    out.scheme = entry.substr(0, colon);
    size_t hostStart = colon + 3;
    size_t hostEnd = std::string::npos;
    size_t second = std::string::npos;
    if (hostStart < entry.size() && entry[hostStart] == '[') {
        // A bracketed IPv6 literal keeps its colons.
        const size_t close = entry.find(']', hostStart);
        if (close != std::string::npos && close + 1 < entry.size() && entry[close + 1] == ':') {
            ++hostStart;
            hostEnd = close;
            second = close + 1;
        }
    }
    if (second == std::string::npos) {
        second = entry.find(':', hostStart);
        // Without a port colon the entry still parses, with only its scheme set and hasHost false.
        if (second == std::string::npos) return true;
        hostEnd = second;
    }
    out.host = entry.substr(hostStart, hostEnd - hostStart);
    out.portText = entry.substr(second + 1);
    // A port that is not a number gives 0, and portText keeps the text as written.
    out.port = std::atoi(out.portText.c_str());
    out.hasHost = true;
    return true;
}

std::vector<std::string> SplitFrontList(const char* list) {
    std::vector<std::string> entries;
    if (list == nullptr || list[0] == '\0') return entries;
    const size_t total = ::strnlen(list, kMaxList);
    const char* p = list;
    const char* const end = list + total;
    for (;;) {
        const char* bar =
            static_cast<const char*>(std::memchr(p, ';', static_cast<size_t>(end - p)));
        const char* stop = bar != nullptr ? bar : end;
        size_t len = static_cast<size_t>(stop - p);
        // Empty entries from ";;" or a trailing ';' are kept as empty strings.
        entries.emplace_back(p, len > kMaxEntry ? kMaxEntry : len);
        if (bar == nullptr) break;
        p = bar + 1;
    }
    return entries;
}

}  // namespace TALVOAPI
