#pragma once
// One thing the player did in a battle, applied on the battle step it is recorded with (a
// replay applies it on the same step again). The point is the ground point of the touch.
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/core/Math.h"

namespace hw {

struct BattleInput {
    enum class Kind { SelectUnit, SelectItem, Point, Drop, Item, HoldStart, HoldEnd, Retreat };
    Kind kind = Kind::Point;
    int index = -1;  // the button for a selection; 1 on a Retreat is the raid's skip
    Vec3 point{0};
    std::int64_t step = 0;

    // The names replay files use for the kinds.
    static std::string_view KindName(Kind kind);
    static std::optional<Kind> KindNamed(std::string_view name);
};

}  // namespace hw
