#pragma once
// The square spiral that generated towns are laid out on: the origin, then rings of 8 i places
// around it. `count` places are paid for (the origin costs two), and at most `rings` rings are
// walked; `visit` gets each place in units of the spiral.
#include <functional>

#include "platform/core/Math.h"

namespace hw {

// Walks the spiral and answers the counter left over (negative once the budget ran out).
int SpiralWalk(int rings, int count, const std::function<void(Vec2i)>& visit);

}  // namespace hw
