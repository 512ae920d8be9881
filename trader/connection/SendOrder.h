// The send routine every request uses, and the SIGPIPE guard applied after a
// failed send. Any thread; sends are serialised by the session mutex.
#pragma once

#include <cstddef>

#include "public/link/FrontSocket.h"

namespace TALVOAPI {

class CSessionHandle;

// What a failed send writes to the instance log: the line, or only its code and size for a
// line that carries encrypted passwords (login, transfers, password change).
enum class SendLog { Line, CodeOnly };

// 0 when every byte was written, -1 otherwise (not connected, socket error,
// shutting down).
int send_order(CSessionHandle& session, const char* line, size_t length,
               SendLog log = SendLog::Line);

// Sets SIGPIPE to ignored and reports the previous disposition through the
// shared logger; `place` tells which caller it was.
inline void ignoreSigpipe(int place) { IgnoreSigPipe(place); }

}  // namespace TALVOAPI
