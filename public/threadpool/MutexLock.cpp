// An owning adaptive mutex. Any thread may lock; the owner destroys it.
#include "public/threadpool/MutexLock.h"

namespace TALVOAPI {

MutexLock::MutexLock() : isDelete_(false) {
    pthread_mutexattr_init(&mattr_);
    pthread_mutexattr_settype(&mattr_, PTHREAD_MUTEX_ADAPTIVE_NP);
    pthread_mutex_init(&mutex_, &mattr_);
}

MutexLock::~MutexLock() { destroy(); }

void MutexLock::destroy() {
    if (isDelete_) return;
    pthread_mutexattr_destroy(&mattr_);
    pthread_mutex_destroy(&mutex_);
    isDelete_ = true;
}

}  // namespace TALVOAPI
