#pragma once
// The value rows of the information panels (a building's, the upgrade's, a troop's): an icon,
// "label : value" and two bars, the next level's value behind the current one.
#include <array>
#include <optional>

#include "definitions/DefinitionEnums.h"
#include "definitions/ProgressInfo.h"
#include "platform/core/Math.h"

namespace hw {

class GameObject;

namespace ui {

// Three rows stacked from `top` (y from the parent's top) in a column `width` wide.
std::array<ProgressInfo, 3> MakeInfoRows(GameObject* parent, Vec2 topLeft, float width);

// The row kinds a building type shows (BDInfo::None: the row is hidden); none for a type
// whose rows are left as they are. The upgrade dialog lists a defence's hit points first.
std::optional<std::array<BDInfo, 3>> InfoRowKinds(int type, bool upgrade);

}  // namespace ui
}  // namespace hw
