// The request gate and the live-instance list behind the module's exit hook (see
// InstanceGate.h). The list is guarded by its own mutex; the handles are released outside
// it, with the GIL held.
#include "python/src/InstanceGate.h"

#include <stdexcept>
#include <vector>

namespace talvo_py {

namespace {

std::mutex g_liveMutex;
std::vector<std::weak_ptr<Releasable>> g_live;

}  // namespace

bool InstanceGate::Enter() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closing_) return false;
    ++inFlight_;
    return true;
}

void InstanceGate::Leave() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (--inFlight_ == 0 && closing_) idle_.notify_all();
}

bool InstanceGate::Close() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (closing_) return false;
    closing_ = true;
    idle_.wait(lock, [&] { return inFlight_ == 0; });
    return true;
}

void RegisterLive(const std::shared_ptr<Releasable>& handle) {
    std::lock_guard<std::mutex> lock(g_liveMutex);
    std::vector<std::weak_ptr<Releasable>> kept;
    for (auto& weak : g_live) {
        if (!weak.expired()) kept.push_back(weak);
    }
    kept.push_back(handle);
    g_live.swap(kept);
}

void ReleaseAllLive() {
    std::vector<std::weak_ptr<Releasable>> live;
    {
        std::lock_guard<std::mutex> lock(g_liveMutex);
        live.swap(g_live);
    }
    for (auto& weak : live) {
        if (std::shared_ptr<Releasable> handle = weak.lock()) handle->Release();
    }
}

void ThrowReleased() { throw std::runtime_error("the instance has been released"); }

}  // namespace talvo_py
