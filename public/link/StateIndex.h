// Which state belongs to which API instance, for the libraries' test access: the public
// classes keep their state private and name no test type, so tests find an instance's state
// here. Each library has one index; instances add themselves when built and leave when
// destroyed. Any thread.
#pragma once

#include <mutex>
#include <unordered_map>

namespace TALVOAPI {

class StateIndex {
  public:
    void add(const void* api, void* state) {
        std::lock_guard<std::mutex> lock(mutex_);
        states_[api] = state;
    }
    void remove(const void* api) {
        std::lock_guard<std::mutex> lock(mutex_);
        states_.erase(api);
    }
    void* find(const void* api) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = states_.find(api);
        return it == states_.end() ? nullptr : it->second;
    }

  private:
    std::mutex mutex_;
    std::unordered_map<const void*, void*> states_;
};

}  // namespace TALVOAPI
