/*
 * Ties each physics component class to the name under which the component registry knows it, which
 * has to happen before those names are looked up.
 */
#include "platform/physics/PhysicsComponents.h"

#include "platform/core/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Rigidbody.h"

namespace hw {

void RegisterPhysicsComponents() {
    ComponentRegistry::Register<Rigidbody>("Rigidbody");
    ComponentRegistry::Register<BoxCollider>("BoxCollider");
    ComponentRegistry::Register<CircleCollider>("CircleCollider");
}

}  // namespace hw
