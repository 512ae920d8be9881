// Names the calling thread. Any thread may call it.
#include "public/threadpool/ThreadId.h"

#include <pthread.h>

namespace TALVOAPI {

unsigned long GetCurThrID() { return static_cast<unsigned long>(pthread_self()); }

}  // namespace TALVOAPI
