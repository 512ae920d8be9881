/*
 * Reads the local address of a connected APR socket into ipBuff, then looks up the hardware
 * address of the interface holding that address into macBuff. getIP always ends by calling getMac.
 * getMac lists up to sixteen interfaces with SIOCGIFCONF and asks for each one's hardware address
 * with SIOCGIFHWADDR. It then compares each interface's IPv4 text with the given address. Both
 * buffers are public fields that other code reads.
 */
#include "public/rate_control/CAddrConf.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace TALVOAPI {

void CAddrConf::getIP(apr_socket_t* socket) {
    // Emptied first, so a null socket or a failed lookup leaves ipBuff empty.
    ipBuff[0] = '\0';
    apr_sockaddr_t* local = nullptr;
    if (socket != nullptr && apr_socket_addr_get(&local, APR_LOCAL, socket) == APR_SUCCESS &&
        local != nullptr) {
        char* ip = nullptr;
        if (apr_sockaddr_ip_get(&ip, local) == APR_SUCCESS && ip != nullptr) {
            std::snprintf(ipBuff, sizeof ipBuff, "%s", ip);
        }
    }
    getMac(ipBuff);
}

int CAddrConf::getMac(const char* ip) {
    // This default is what the -1 returns leave behind.
    std::snprintf(macBuff, sizeof macBuff, "%s", "000000000000");
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return -1;
    ifreq reqs[16];
    ifconf conf;
    // ifc_len goes in as the buffer size and comes back as the bytes actually filled.
    conf.ifc_len = sizeof reqs;
    conf.ifc_req = reqs;
    if (ioctl(fd, SIOCGIFCONF, &conf) < 0) {
        ::close(fd);
        return -1;
    }
    int count = conf.ifc_len / static_cast<int>(sizeof(ifreq));
    // Walks from the last listed interface to the first, and the first match ends the search.
    for (int i = count - 1; i >= 0; --i) {
        // Stays empty when the hardware query fails or reports no usable hardware type, so
        // matching such an interface stores an empty MAC.
        char mac[32] = {};
        // SIOCGIFHWADDR writes into a copy, because ifr_hwaddr shares storage with ifr_addr and
        // reqs[i] must keep the address used below.
        ifreq hw = reqs[i];
        if (ioctl(fd, SIOCGIFHWADDR, &hw) == 0 && hw.ifr_hwaddr.sa_family != ARPHRD_NONE &&
            hw.ifr_hwaddr.sa_family != ARPHRD_VOID) {
            const unsigned char* b = reinterpret_cast<const unsigned char*>(hw.ifr_hwaddr.sa_data);
            // Bytes 00 1A 2B 3C 4D 5E give "001A2B3C4D5E".
            std::snprintf(mac, sizeof mac, "%02X%02X%02X%02X%02X%02X", b[0], b[1], b[2], b[3], b[4],
                          b[5]);
        }
        const sockaddr_in* sin = reinterpret_cast<const sockaddr_in*>(&reqs[i].ifr_addr);
        char addr[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &sin->sin_addr, addr, sizeof addr);
        if (ip != nullptr && std::strcmp(addr, ip) == 0) {
            std::snprintf(macBuff, sizeof macBuff, "%s", mac);
            ::close(fd);
            return 0;
        }
    }
    ::close(fd);
    // Returns 0 whether or not an interface matched.
    return 0;
}

}  // namespace TALVOAPI
