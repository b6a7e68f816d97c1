#pragma once
// A box: size x, y, z around center in the object's local space. On the ground plane it is the
// x-z rectangle, turned with the object's heading; taps see the whole 3-D box.
#include "platform/physics/Collider.h"

namespace hw {

class BoxCollider : public Collider {
    HW_COMPONENT(BoxCollider)
  public:
    Vec3 size{1, 1, 1};

    Bounds bounds() const override;
    bool IntersectRay(const Ray& ray, float maxDistance, float& distance,
                      Vec3& normal) const override;
    ColliderShape shape() const override;
    void Configure(const Fields& fields) override;  // center, size, isTrigger
};

}  // namespace hw
