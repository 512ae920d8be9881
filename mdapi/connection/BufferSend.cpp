// Sending lines to the md front (see BufferSend.h).
#include "mdapi/connection/BufferSend.h"

#include <apr_network_io.h>

#include "mdapi/global/TALVOGlobal.h"
#include "mdapi/log/MdLog.h"
#include "public/clock/SteadyClock.h"
#include "public/link/FrontSocket.h"
#include "public/threadpool/MutexLock.h"

namespace TALVOAPI {

int SendAll(TALVOGlobal* global, apr_socket_t* socket, const char* data, size_t len) {
    return TALVOAPI::SendAll(socket, data, len, [global] { return global->closing(); });
}

int BufferSend(TALVOGlobal* global, const char* data, size_t len) {
    return BufferSend(global, data, len, len > 4 ? data + 4 : "");
}

int BufferSend(TALVOGlobal* global, const char* data, size_t len, const char* trace) {
    MutexLockGuard lock(global->instanceMutex);
    if (global->connected.load() == 0 || global->socket == nullptr) return -1;
    const int64_t start = SteadyMicros();
    const int rv = SendAll(global, global->socket, data, len);
    MD_LOG(global, 5, "BufferSend[%d]: send diff=%.0lf, len=%d, buff=%s", rv,
           static_cast<double>(SteadyMicros() - start), static_cast<int>(len), trace);
    return rv;
}

}  // namespace TALVOAPI
