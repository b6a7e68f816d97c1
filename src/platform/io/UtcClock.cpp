#include "platform/io/UtcClock.h"

#include <chrono>
#include <utility>

namespace hw {
namespace {

// Seconds from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochSeconds = 62135596800;

std::function<DateTime()>& Source() {
    static std::function<DateTime()> source;
    return source;
}

}  // namespace

DateTime UtcClock::Now() {
    if (Source()) return Source()();
    // system_clock counts UTC seconds since 1970, whatever the device's time zone.
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch());
    return DateTime::FromSeconds(sinceEpoch.count() + kUnixEpochSeconds);
}

void UtcClock::SetSource(std::function<DateTime()> source) {
    Source() = std::move(source);
}

}  // namespace hw
