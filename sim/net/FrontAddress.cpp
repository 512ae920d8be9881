// Front address parsing and the loopback check (see FrontAddress.h).
#include "sim/net/FrontAddress.h"

#include <arpa/inet.h>

#include <charconv>
#include <cstring>

#include "public/link/FrontAddress.h"

namespace talvo::sim {

// The libraries' own reading of an entry, held to what a listening address needs: the
// "tcp://" scheme written out, a host, and a port of digits only within 0..65535.
std::optional<FrontAddress> parseFrontAddress(std::string_view text) {
    constexpr std::string_view scheme = "tcp://";
    if (text.substr(0, scheme.size()) != scheme) return std::nullopt;
    TALVOAPI::FrontAddress entry;
    if (!TALVOAPI::ParseFrontAddress(std::string(text), entry) || !entry.hasHost ||
        entry.host.empty()) {
        return std::nullopt;
    }
    const std::string& portText = entry.portText;
    unsigned port = 0;
    auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (portText.empty() || ec != std::errc() || end != portText.data() + portText.size() ||
        port > 65535) {
        return std::nullopt;
    }
    return FrontAddress{entry.host, static_cast<std::uint16_t>(port)};
}

std::string formatFrontAddress(const std::string& host, std::uint16_t port) {
    bool v6 = host.find(':') != std::string::npos;
    return "tcp://" + (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

bool isLoopbackHost(const std::string& host) {
    if (host == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) {
        return (ntohl(v4.s_addr) >> 24) == 127;
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) {
        return std::memcmp(&v6, &in6addr_loopback, sizeof v6) == 0;
    }
    return false;
}

}  // namespace talvo::sim
