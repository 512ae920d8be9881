// Turns a list of front addresses into one live, version-checked connection: the trader's
// part of its front link's Init (which entries it uses, its version check, its tasks).
// Serves the program's Init and every reconnection by the monitor task; runs on the calling
// thread and holds the session's instance mutex throughout.
#pragma once

namespace TALVOZEPHRAAPI {
class TALVOTraderSpi;
}

namespace TALVOAPI {

class CSessionHandle;

// 0 once a front is connected and its version check passed, -1 otherwise.
int TraderInit(CSessionHandle& session, const char* addresses, TALVOZEPHRAAPI::TALVOTraderSpi* spi);

}  // namespace TALVOAPI
