#pragma once
// Failed logins counted per key (the account name, the caller's address) over a sliding
// window; a key with too many failures is refused until the window has passed.
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace hw::service {

class LoginLimiter {
  public:
    LoginLimiter(int maxFailures, std::int64_t windowSeconds)
        : max_(maxFailures), window_(windowSeconds) {}
    bool Allowed(const std::string& key, std::int64_t now);
    void Failed(const std::string& key, std::int64_t now);
    void Succeeded(const std::string& key);

  private:
    void Expire(std::deque<std::int64_t>& times, std::int64_t now) const;
    int max_;
    std::int64_t window_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::deque<std::int64_t>> failures_;
};

}  // namespace hw::service
