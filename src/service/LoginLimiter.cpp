/*
 * Keeps the times of recent failures for each key, so a login asks Allowed first and then reports
 * Failed or Succeeded. One mutex guards the table; Expire takes no lock and relies on its caller
 * holding it.
 */
#include "service/LoginLimiter.h"

namespace hw::service {

// Times are appended in order, so the oldest is in front. With a window of 900, a failure at 100
// is dropped at 1000.
void LoginLimiter::Expire(std::deque<std::int64_t>& times, std::int64_t now) const {
    while (!times.empty() && times.front() <= now - window_) times.pop_front();
}

bool LoginLimiter::Allowed(const std::string& key, std::int64_t now) {
    std::lock_guard lock(mutex_);
    auto it = failures_.find(key);
    if (it == failures_.end()) return true;
    Expire(it->second, now);
    return static_cast<int>(it->second.size()) < max_;
}

void LoginLimiter::Failed(const std::string& key, std::int64_t now) {
    std::lock_guard lock(mutex_);
    // Many names tried once each must not grow the table without end.
    if (failures_.size() > 100000)
        for (auto it = failures_.begin(); it != failures_.end();) {
            Expire(it->second, now);
            it = it->second.empty() ? failures_.erase(it) : std::next(it);
        }
    auto& times = failures_[key];
    Expire(times, now);
    times.push_back(now);
}

void LoginLimiter::Succeeded(const std::string& key) {
    std::lock_guard lock(mutex_);
    failures_.erase(key);
}

}  // namespace hw::service
