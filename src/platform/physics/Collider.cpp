/*
 * Puts a collider into the physics world's lists when it is enabled and takes it out when
 * disabled; finding its body and reading its fields work without a world.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace hw {

Rigidbody* Collider::attachedRigidbody() const {
    // Once built, the answer is the body that holds the fixture; before that, the search climbs
    // from the object itself towards the root.
    if (link_.fixture) return link_.rigidbody;
    for (const GameObject* g = gameObject(); g; g = g->parent())
        for (const auto& comp : g->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->isActiveAndEnabled())
                return rb;
    return nullptr;
}

int Collider::layer() const {
    return gameObject() ? gameObject()->layer() : 0;
}

void Collider::OnEnable() {
    PhysicsWorld::Join(this);
}

void Collider::OnDisable() {
    PhysicsWorld::Leave(this);
}

void Collider::Configure(const Fields& fields) {
    fields.Get("center", center);
    fields.Get("isTrigger", isTrigger);
}

}  // namespace hw
