#pragma once
// The firing points of a figure (a turret's barrels, a troop's hands): local offsets numbered
// from 0, turned and moved with the object, so a shot leaves from the barrel whichever way the
// figure faces.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hw {

class MuzzlePoint : public Component {
    HW_COMPONENT(MuzzlePoint)
  public:
    std::vector<Vec3> points;  // local offsets

    // World position of point `number`; the object's own position when there is no such point.
    Vec3 GetPoint(int number) const;
    // Fields: points ("x y z;x y z").
    void Configure(const Fields& fields) override;
};

}  // namespace hw
