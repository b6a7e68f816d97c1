#pragma once
// A list of actions run when something happens (a click, a changed value). Actions may add or
// remove actions, or destroy their own button, while they run; an action that throws is logged
// and the others still run.
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace hw {

template <class... Args>
class UiEvent {
  public:
    using Action = std::function<void(Args...)>;

    void AddListener(Action a) {
        if (a) actions_.push_back(std::move(a));
    }
    void RemoveAllListeners() { actions_.clear(); }
    int listenerCount() const { return static_cast<int>(actions_.size()); }

    void Invoke(Args... args) const {
        std::vector<Action> copy = actions_;
        for (const Action& a : copy) {
            try {
                a(args...);
            } catch (const std::exception& e) {
                Log::Error(std::string("interface action failed: ") + e.what());
            } catch (...) {
                Log::Error("interface action failed");
            }
        }
    }

  private:
    std::vector<Action> actions_;
};

}  // namespace hw
