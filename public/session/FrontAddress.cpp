/*
 * Text helpers for front addresses, working only by locating ':' and ';' with strchr.
 * splitFrontList cuts a list into caller-provided strings, and getAddress splits each one into
 * protocol, host and port.
 */
#include "public/session/FrontAddress.h"

#include <cstdlib>
#include <cstring>

namespace TALVOAPI {

bool getAddress(const char* address, FrontAddress& out) {
    out = FrontAddress();
    if (address == nullptr) return false;
    const char* colon = std::strchr(address, ':');
    if (colon == nullptr) return false;
    // Requires two characters after the colon so that colon + 3 stays inside the string: "tcp:/"
    // fails.
    if (std::strlen(colon + 1) < 2) return false;
    out.protocol.assign(address, colon - address);
    const char* rest = colon + 3;  // skip ':' and the two characters after it
    const char* second = std::strchr(rest, ':');
    if (second == nullptr) return true;
    out.host.assign(rest, second - rest);
    out.port = std::atoi(second + 1);
    out.hasHost = true;
    return true;
}

int splitFrontList(const char* list, std::string* out, int maxCount) {
    if (list == nullptr || maxCount <= 0) return 0;
    int n = 0;
    const char* p = list;
    for (;;) {
        const char* end = std::strchr(p, ';');
        size_t len = end ? static_cast<size_t>(end - p) : std::strlen(p);
        // Longer pieces are cut to 256 characters. "a;b;" gives "a", "b" and "" (n = 3), pieces
        // beyond maxCount are dropped, and out must hold maxCount strings.
        if (len > 256) len = 256;
        out[n++].assign(p, len);
        if (end == nullptr || n == maxCount) break;
        p = end + 1;
    }
    // A list that is empty altogether holds no address.
    if (n == 1 && out[0].empty()) return 0;
    return n;
}

}  // namespace TALVOAPI
