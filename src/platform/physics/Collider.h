#pragma once
// Base of the colliders. A collider joins the physics world while it is enabled and its object
// active (so pooled objects leave the world when they are put away) and leaves it, with all its
// contacts, when disabled or destroyed. It belongs to the nearest enabled Rigidbody on its
// object or a parent; without one it is a static collider. Its layer is its object's layer.
//
// Fields are plain: change them at any time and the world picks the change up at the next
// physics step (Physics::SyncTransforms for at once). A collider on a child of a Rigidbody
// keeps the offset from the body it had when it joined.
#include <cstddef>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Physics.h"

class b2Body;
class b2Fixture;

namespace hw {

class Fields;
class PhysicsWorld;
class Rigidbody;

// What the physics world needs to know of a collider's shape, in its object's local space.
struct ColliderShape {
    enum class Kind { Circle, Box };
    Kind kind = Kind::Box;
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};   // boxes
    float radius = 0.5f;  // circles
    bool trigger = false;
    friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

namespace detail {
// Runtime bookkeeping of the physics world; a copied component starts without any.
struct ColliderLink {
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t index = kNone;  // position in the world's list; kNone while out of the world
    std::uint64_t serial = 0;   // joining order, for stable query results
    b2Fixture* fixture = nullptr;
    b2Body* ownBody = nullptr;       // the static body of a collider without a Rigidbody
    Rigidbody* rigidbody = nullptr;  // the Rigidbody whose body holds the fixture
    bool pending = false;            // listed for building before the next query
    ColliderShape shape;             // as built
    // As built: static colliders keep their world x axis, z axis and position (x, z);
    // colliders of a Rigidbody keep their squared scale along x and z.
    float frame[6] = {0, 0, 0, 0, 0, 0};
    std::uint32_t seenChanges = 0;  // the transform's change count when the frame was checked

    ColliderLink() = default;
    ColliderLink(const ColliderLink&) {}
    ColliderLink& operator=(const ColliderLink&) { return *this; }
};
}  // namespace detail

class Collider : public Component {
  public:
    bool isTrigger = false;  // reports overlaps without pushing anything
    Vec3 center{0, 0, 0};    // offset in the object's local space

    // The Rigidbody this collider moves with, or none for a static collider.
    Rigidbody* attachedRigidbody() const;
    int layer() const;
    bool inWorld() const { return link_.index != detail::ColliderLink::kNone; }
    b2Fixture* box2dFixture() const { return link_.fixture; }  // none until built
    std::uint64_t serial() const { return link_.serial; }      // joining order

    virtual Bounds bounds() const = 0;
    // Where a ray (unit direction) first enters the 3-D shape, within maxDistance; false when
    // it misses or starts inside.
    virtual bool IntersectRay(const Ray& ray, float maxDistance, float& distance,
                              Vec3& normal) const = 0;
    virtual ColliderShape shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void Configure(const Fields& fields) override;  // center, isTrigger

  private:
    friend class PhysicsWorld;
    detail::ColliderLink link_;
};

}  // namespace hw
