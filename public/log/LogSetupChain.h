// One log set-up for every talvo library in the process. Each library has its own channel
// (hidden g_log_conf) but exports its set-up functions under the same names, so a program's
// call lands in whichever library the dynamic linker finds first. After configuring its own
// channel, each set-up function passes the same call on to the other loaded talvo libraries'
// definitions of that function; a per-thread flag stops the call from coming back.
#pragma once

namespace TALVOAPI {

// True while this library is passing a set-up call on, on this thread: a call arriving now
// came back from another library and this library already has the set-up.
bool LogSetupForwarding();

// The other loaded libraries' definitions of the exported function fn (found by its exported
// name in every loaded object), at most max of them, without duplicates. None when fn is not
// exported, as when the runtime is linked into a program directly.
int OtherLogSetupDefinitions(void* fn, void* out[], int max);

// Marks this library as passing a call on for the lifetime of the object.
class LogSetupForwardScope {
  public:
    LogSetupForwardScope();
    ~LogSetupForwardScope();
    LogSetupForwardScope(const LogSetupForwardScope&) = delete;
    LogSetupForwardScope& operator=(const LogSetupForwardScope&) = delete;
};

// Calls fn(args...) through every other talvo library's definition of fn.
template <typename R, typename... Params, typename... Args>
void ForwardLogSetup(R (*fn)(Params...), Args... args) {
    constexpr int kMax = 16;
    void* others[kMax];
    int n = OtherLogSetupDefinitions(reinterpret_cast<void*>(fn), others, kMax);
    if (n == 0) return;
    LogSetupForwardScope scope;
    for (int i = 0; i < n; ++i) reinterpret_cast<R (*)(Params...)>(others[i])(args...);
}

}  // namespace TALVOAPI
