// Names the calling thread for diagnostic lines and thread ids.
// Free function; any thread may call it.
#pragma once

namespace TALVOAPI {

// The calling thread's POSIX thread id. Diagnostic lines print its low 32 bits ("%u").
unsigned long GetCurThrID();

}  // namespace TALVOAPI
