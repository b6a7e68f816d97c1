#pragma once
// A moving body on the ground plane. Dynamic bodies are pushed by contacts; kinematic ones move
// only by their velocity. Either way the body drives its object's x and z after every physics
// step (the height is left alone), and setting the object's position or heading moves the
// body there (velocity kept). Bodies do not turn by themselves: the object's heading is the
// game's to set. Colliders on the object and its children move with it.
//
// Box2D never lets two non-dynamic bodies (kinematic or static) touch, triggers included.
#include <cstddef>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class b2Body;

namespace hw {

class Fields;
class PhysicsWorld;

enum class RigidbodyType { Dynamic, Kinematic, Static };

namespace detail {
struct BodyLink {
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t index = kNone;
    b2Body* body = nullptr;
    RigidbodyType builtType = RigidbodyType::Dynamic;
    bool pending = false;           // listed for creation before the next query
    float frame[4] = {0, 0, 0, 0};  // world x axis and position (x, z) last synced
    std::uint32_t seenChanges = 0;  // the transform's change count when frame was taken

    BodyLink() = default;
    BodyLink(const BodyLink&) {}
    BodyLink& operator=(const BodyLink&) { return *this; }
};
}  // namespace detail

class Rigidbody : public Component {
    HW_COMPONENT(Rigidbody)
  public:
    RigidbodyType bodyType = RigidbodyType::Dynamic;

    // World x-z velocity in units per second (y reads 0 and is ignored when set).
    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    bool isKinematic() const { return bodyType == RigidbodyType::Kinematic; }
    bool inWorld() const { return link_.index != detail::BodyLink::kNone; }
    b2Body* box2dBody() const { return link_.body; }  // none until the world takes it in

    void OnEnable() override;
    void OnDisable() override;
    void Configure(const Fields& fields) override;  // bodyType: Dynamic, Kinematic or Static

  private:
    friend class PhysicsWorld;
    detail::BodyLink link_;
    Vec2 velocity_{0, 0};  // kept while there is no Box2D body yet
};

}  // namespace hw
