// Front address parsing and the loopback check (see FrontAddress.h).
#include "sim/net/FrontAddress.h"

#include <arpa/inet.h>

#include <charconv>
#include <cstring>

namespace talvo::sim {

std::optional<FrontAddress> parseFrontAddress(std::string_view text) {
    constexpr std::string_view scheme = "tcp://";
    if (text.substr(0, scheme.size()) != scheme) return std::nullopt;
    std::string_view rest = text.substr(scheme.size());
    size_t colon = rest.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == rest.size()) {
        return std::nullopt;
    }
    std::string_view host = rest.substr(0, colon);
    std::string_view portText = rest.substr(colon + 1);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    unsigned port = 0;
    auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (ec != std::errc() || end != portText.data() + portText.size() || port > 65535) {
        return std::nullopt;
    }
    return FrontAddress{std::string(host), static_cast<std::uint16_t>(port)};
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
