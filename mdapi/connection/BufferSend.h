// Sends lines to the md front through the instance's front link, which holds the instance
// mutex for the whole line, so lines never interleave on the socket. Any thread (request
// threads, the heartbeat task).
#pragma once

#include <cstddef>

namespace TALVOAPI {

class TALVOGlobal;

// 0 when the whole line went out; -1 when not connected, on a send failure or at release.
int BufferSend(TALVOGlobal* global, const char* data, size_t len);
// The same; the instance log shows trace (for lines that carry a secret) instead of the line.
int BufferSend(TALVOGlobal* global, const char* data, size_t len, const char* trace);

}  // namespace TALVOAPI
