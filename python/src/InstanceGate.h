// What the Python handles of both libraries share: the gate that lets requests run on any
// thread until Release closes it (waiting for the requests in flight), and the list of live
// instances the module releases when the interpreter exits. Any thread; the gate is used
// without the GIL, the list with it.
#pragma once

#include <memory>
#include <mutex>
#include <shared_mutex>

namespace talvo_py {

class InstanceGate {
  public:
    // Runs fn() unless the gate is closed; false when it is. Called without the GIL.
    template <class F>
    bool Run(F&& fn) {
        std::shared_lock<std::shared_mutex> lock(mutex_);
        if (closed_) return false;
        fn();
        return true;
    }
    // Closes the gate once the requests in flight have returned; false when it was closed.
    bool Close() {
        std::unique_lock<std::shared_mutex> lock(mutex_);
        if (closed_) return false;
        closed_ = true;
        return true;
    }

  private:
    std::shared_mutex mutex_;
    bool closed_ = false;
};

// An instance handle the module can release at exit.
class Releasable {
  public:
    virtual ~Releasable() = default;
    // Ends the library instance (once); called with the GIL held.
    virtual void Release() = 0;
};

// Live instances, kept weakly: registering does not keep a handle alive.
void RegisterLive(const std::shared_ptr<Releasable>& handle);
// Releases every instance still alive (the module's exit hook). GIL held.
void ReleaseAllLive();

// The refusal of a request on a released instance.
[[noreturn]] void ThrowReleased();

}  // namespace talvo_py
