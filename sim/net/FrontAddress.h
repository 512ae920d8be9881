// Front addresses in the form "tcp://host:port", as the libraries take them, for the
// simulator's command line and for tests. Pure functions, any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace talvo::sim {

struct FrontAddress {
    std::string host;
    std::uint16_t port = 0;
};

// Accepts exactly "tcp://HOST:PORT" with PORT 0..65535; anything else yields nothing.
std::optional<FrontAddress> parseFrontAddress(std::string_view text);
std::string formatFrontAddress(const std::string& host, std::uint16_t port);
// True for 127.0.0.0/8, ::1 and "localhost".
bool isLoopbackHost(const std::string& host);

}  // namespace talvo::sim
