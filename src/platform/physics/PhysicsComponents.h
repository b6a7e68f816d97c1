#pragma once
// Makes the physics components available to template files: "Rigidbody" (bodyType),
// "BoxCollider" (center, size, isTrigger), "CircleCollider" (center, radius, height, isTrigger).
namespace hw {
void RegisterPhysicsComponents();
}
