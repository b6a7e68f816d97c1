#pragma once
// The game's UTC clock. A run reads the moment once (the first time it is asked) and from then on
// advances it by the monotonic clock (the boot-time clock where there is one, which also counts
// while the device sleeps), so moving the device clock while the game runs moves nothing in the
// game. Moments are UTC whatever the device's time zone.
//
// Limits: the moment read at start still comes from the device clock, so a clock moved while the
// game was closed counts (the town never stores a moment earlier than one it read, so moving it
// back and forth gains nothing twice). The one place to anchor the clock to a time the player
// cannot move — the game service's answer — is Anchor(): call it with the service's moment when
// one arrives; the clock then runs on from it.
//
// Tests inject the sources: SetSources(wall, monotonic) runs the clock exactly as the game does;
// SetSource(wall) alone makes Now() answer the wall source directly (for tests that move time by
// hand between steps).
#include <functional>

#include "platform/io/Culture.h"

namespace hw {

class UtcClock {
  public:
    static DateTime Now();
    // Seconds on the same clock, with fractions (for measuring pauses to the millisecond).
    static double Seconds();

    // The trusted moment (the game service's time): the clock runs on from it.
    static void Anchor(const DateTime& trusted);
    // Forgets the moment read at start; the next Now() reads the wall clock again.
    static void Restart();

    // nullptr: the system clock. Setting a source forgets the anchor.
    static void SetSource(std::function<DateTime()> wall);
    static void SetSources(std::function<DateTime()> wall, std::function<double()> monotonic);
};

}  // namespace hw
