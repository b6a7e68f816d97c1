#pragma once
// A circle of radius around center on the ground plane. For taps it is an upright cylinder of
// the given height centred on center, or a sphere when height is 0.
#include "platform/physics/Collider.h"

namespace hw {

class CircleCollider : public Collider {
    HW_COMPONENT(CircleCollider)
  public:
    float radius = 0.5f;
    float height = 0;

    Bounds bounds() const override;
    bool IntersectRay(const Ray& ray, float maxDistance, float& distance,
                      Vec3& normal) const override;
    ColliderShape shape() const override;
    void Configure(const Fields& fields) override;  // center, radius, height, isTrigger

    // Radius and height in world units (the object's scale applied).
    float worldRadius() const;
    float worldHeight() const;
};

}  // namespace hw
