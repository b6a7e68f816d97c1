#pragma once
// The current UTC date and time, independent of the device clock's time zone. Tests replace
// the source to move time forward.
#include <functional>

#include "platform/io/Culture.h"

namespace hw {

class UtcClock {
public:
    static DateTime Now();
    static void SetSource(std::function<DateTime()> source);  // nullptr: the system clock
};

}  // namespace hw
