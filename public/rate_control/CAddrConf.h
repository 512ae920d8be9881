// The client's local IP and MAC address as reported at login: the address of the
// connected socket and the hardware address of the interface that carries it.
// Filled by Init under the session mutex; read by the login request.
#pragma once

#include <apr_network_io.h>

namespace TALVOAPI {

class CAddrConf {
  public:
    CAddrConf() = default;
    virtual ~CAddrConf() = default;

    // Records the socket's local IPv4 address and the MAC of its interface.
    void getIP(apr_socket_t* socket);
    // Fills macBuff for the interface holding `ip`: twelve zeros when none
    // matches (loopback included), empty for an interface without a hardware
    // address. Returns -1 when the interfaces cannot be listed.
    int getMac(const char* ip);

    char macBuff[256] = {};
    char ipBuff[256] = {};
};

}  // namespace TALVOAPI
