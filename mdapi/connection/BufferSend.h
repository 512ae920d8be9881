// Sends lines to the md front. BufferSend takes the instance mutex, so lines never
// interleave on the socket; SendAll writes on a given socket without it (the check request
// and the connect probe). Any thread (request threads, the heartbeat task, Init).
#pragma once

#include <cstddef>

struct apr_socket_t;

namespace TALVOAPI {

class TALVOGlobal;

// 0 when the whole line went out; -1 when not connected, on a send failure or at release.
int BufferSend(TALVOGlobal* global, const char* data, size_t len);
// The same; the instance log shows trace (for lines that carry a secret) instead of the line.
int BufferSend(TALVOGlobal* global, const char* data, size_t len, const char* trace);

// Writes all of data, retrying a send that would block every 500 us until the instance closes.
int SendAll(TALVOGlobal* global, apr_socket_t* socket, const char* data, size_t len);

}  // namespace TALVOAPI
