// Turns a list of front addresses into one live, version-checked connection.
// Serves the program's Init and every reconnection by the monitor task; runs on
// the calling thread and holds the session mutex throughout.
#pragma once

#include <apr_network_io.h>
#include <apr_pools.h>

namespace TALVOZEPHRAAPI {
class TALVOTraderSpi;
}

namespace TALVOAPI {

class CSessionHandle;

// 0 once a front is connected and its version check passed, -1 otherwise.
int TraderInit(CSessionHandle& session, const char* addresses, TALVOZEPHRAAPI::TALVOTraderSpi* spi);

// Connects without blocking; on success stores the connected socket in `slot`.
apr_status_t NonblockConnect(CSessionHandle& session, apr_socket_t** slot, apr_pool_t* pool,
                             const char* host, int port);

}  // namespace TALVOAPI
