#pragma once
// Queries against the colliders of the running scene. The battle lives on the ground plane:
// Box2D's x, y are the world's x, z, so Raycast and OverlapSphere work in that plane (heights
// are ignored). Raycast3D is the one full 3-D query, for taps: it tests camera rays against the
// colliders' boxes, spheres and upright cylinders.
//
// Layers: a collider's layer is its object's layer (0…31), read when the query runs; masks are
// bit sets, 1 << layer (layer 12 → 4096). Triggers are found by queries unless
// queriesHitTriggers is off. A collider a ray starts inside is not hit.
//
// Colliders and bodies that joined since the last step are taken in before every query, where
// their objects stand at that moment. Later moves of objects already in the world, and changes
// of collider fields, reach it at the next physics step (or at once with SyncTransforms); a
// body's position is its own between steps. Raycast3D always reads the objects as they are.
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/Math.h"

namespace hw {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr std::uint32_t LayerBit(int layer) {
    return (layer >= 0 && layer < 32) ? (1u << layer) : 0u;
}
constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0, 0, 0};   // ground queries: at the ray origin's height
    Vec3 normal{0, 0, 0};  // ground queries: horizontal
    float distance = 0;    // along the ray (ground queries: in the plane)
    GameObject* gameObject() const;
    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

// An axis-aligned box in world space.
struct Bounds {
    Vec3 center{0, 0, 0};
    Vec3 extents{0, 0, 0};  // half the size
    Vec3 size() const { return extents * 2.0f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
};

class Physics {
  public:
    // Nearest collider along a ray on the ground plane (origin and direction taken in x, z), at
    // most maxDistance away. False, and hit untouched, when nothing is hit, when the direction
    // has no horizontal part or when there is no physics world.
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                        std::uint32_t layerMask, RaycastHit& hit);
    // Colliders whose ground shape touches the circle of radius around center (x, z), in the
    // order they joined the world (a pooled object rejoins when it is taken out again).
    static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                                std::uint32_t layerMask = kAllLayers);
    // The same into a caller's list (cleared first), for queries made every frame.
    static int OverlapSphere(const Vec3& center, float radius, std::uint32_t layerMask,
                             std::vector<Collider*>& results);
    // Nearest collider along a 3-D ray: boxes of BoxColliders, spheres or upright cylinders
    // of CircleColliders. Works without a physics world.
    static bool Raycast3D(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                          RaycastHit& hit);

    // Which layers' colliders push each other and report contacts (all pairs by default).
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static bool LayersCollide(int layerA, int layerB) {
        return !GetIgnoreLayerCollision(layerA, layerB);
    }

    static bool queriesHitTriggers;

    // Applies every transform and field change to the physics world now (each step does it).
    static void SyncTransforms();
};

}  // namespace hw
