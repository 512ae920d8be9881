// What the Python handles of both libraries share: the gate that lets requests run on any
// thread until Release closes it, and the list of live instances the module releases when
// the interpreter exits. Any thread; the gate is used without the GIL, the list with it.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

namespace talvo_py {

// Closing first refuses every request not yet started, then waits for the ones in flight:
// a stream of requests from other threads can neither delay Release for ever nor slip in
// once it has begun.
class InstanceGate {
  public:
    // Runs fn() unless the gate is closing or closed; false when it is. Called without the GIL.
    template <class F>
    bool Run(F&& fn) {
        if (!Enter()) return false;
        struct Leaving {
            InstanceGate* gate;
            ~Leaving() { gate->Leave(); }
        } leaving{this};
        fn();
        return true;
    }
    // Refuses new requests, then returns once those in flight have returned; false when
    // the gate was already closing. Called without the GIL.
    bool Close();

  private:
    bool Enter();
    void Leave();

    std::mutex mutex_;
    std::condition_variable idle_;
    unsigned inFlight_ = 0;
    bool closing_ = false;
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
