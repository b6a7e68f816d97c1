#include "platform/io/UtcClock.h"

#include <time.h>

#include <chrono>
#include <cmath>
#include <utility>

namespace hw {
namespace {

// Seconds from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochSeconds = 62135596800;

struct ClockState {
    std::function<DateTime()> wall;
    std::function<double()> monotonic;
    bool anchored = false;
    double offset = 0;  // moment in seconds = offset + monotonic seconds
};

ClockState& State() {
    static ClockState state;
    return state;
}

double WallSeconds() {
    ClockState& s = State();
    if (s.wall) return static_cast<double>(s.wall().ToSeconds());
    // system_clock counts UTC since 1970, whatever the device's time zone.
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since).count() + static_cast<double>(kUnixEpochSeconds);
}

double MonotonicSeconds() {
    ClockState& s = State();
    if (s.monotonic) return s.monotonic();
#ifdef CLOCK_BOOTTIME
    // Unlike steady_clock this also counts while the device sleeps, so a game paused over a
    // phone's night still catches up the night; the user cannot set it either.
    timespec ts{};
    if (clock_gettime(CLOCK_BOOTTIME, &ts) == 0)
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
#endif
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A wall source given alone is followed directly.
bool FollowsWall() {
    ClockState& s = State();
    return s.wall && !s.monotonic;
}

}  // namespace

double UtcClock::Seconds() {
    if (FollowsWall()) return WallSeconds();
    ClockState& s = State();
    if (!s.anchored) {
        s.offset = WallSeconds() - MonotonicSeconds();
        s.anchored = true;
    }
    return s.offset + MonotonicSeconds();
}

DateTime UtcClock::Now() {
    return DateTime::FromSeconds(static_cast<std::int64_t>(std::floor(Seconds())));
}

void UtcClock::Anchor(const DateTime& trusted) {
    ClockState& s = State();
    s.offset = static_cast<double>(trusted.ToSeconds()) - MonotonicSeconds();
    s.anchored = true;
}

void UtcClock::Restart() {
    State().anchored = false;
}

void UtcClock::SetSource(std::function<DateTime()> wall) {
    SetSources(std::move(wall), nullptr);
}

void UtcClock::SetSources(std::function<DateTime()> wall, std::function<double()> monotonic) {
    ClockState& s = State();
    s.wall = std::move(wall);
    s.monotonic = std::move(monotonic);
    s.anchored = false;
}

}  // namespace hw
