/*
 * Holds a body's type and velocity for the game, reading and writing the velocity on the Box2D
 * body once PhysicsWorld has made one, with world x and z as Box2D's x and y.
 */
#include "platform/physics/Rigidbody.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"

namespace hw {

Vec3 Rigidbody::velocity() const {
    if (link_.body) {
        b2Vec2 v = link_.body->GetLinearVelocity();
        return Vec3(v.x, 0, v.y);
    }
    return Vec3(velocity_.x, 0, velocity_.y);
}

void Rigidbody::setVelocity(const Vec3& v) {
    // Stored even when a body exists, so the last value set is still here without one.
    velocity_ = Vec2(v.x, v.z);
    if (link_.body) link_.body->SetLinearVelocity(b2Vec2(v.x, v.z));
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Join(this);
}

void Rigidbody::OnDisable() {
    PhysicsWorld::Leave(this);
}

void Rigidbody::Configure(const Fields& fields) {
    std::string type;
    if (!fields.Get("bodyType", type)) return;
    // Matching ignores case; the unsigned char parameter keeps std::tolower defined for bytes
    // above 127.
    std::transform(type.begin(), type.end(), type.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    if (type == "dynamic")
        bodyType = RigidbodyType::Dynamic;
    else if (type == "kinematic")
        bodyType = RigidbodyType::Kinematic;
    else if (type == "static")
        bodyType = RigidbodyType::Static;
    else
        Log::Warning("Rigidbody: unknown bodyType \"" + type +
                     "\" (Dynamic, Kinematic or Static); the body type is left as it was");
}

}  // namespace hw
