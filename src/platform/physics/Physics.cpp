/*
 * Answers ground queries through Box2D and 3-D rays through the colliders themselves, and keeps
 * the table of which layers collide. A ground query first fetches the current world, which builds
 * whatever is waiting, then lets a Box2D callback sift fixtures by layer mask and trigger setting.
 * Raycast3D walks the registry of enabled colliders instead, so it needs no Box2D objects. The
 * layer table and the trigger switch are static state, so they outlast a world that is replaced.
 */
#include "platform/physics/Physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace hw {

bool Physics::queriesHitTriggers = true;

namespace {

// Ground rays "without length limit" still need an end point for Box2D; far past any map.
constexpr float kLongestRay = 100000.0f;

// Bit b of g_collide[a]: layers a and b push each other and report contacts.
std::uint32_t g_collide[32] = {
    kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers,
    kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers,
    kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers,
    kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers};

bool ValidLayer(int l) {
    return l >= 0 && l < 32;
}

// PhysicsWorld::Build stores the collider's address in the fixture's user data, so the cast holds
// for fixtures made there.
Collider* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}

// Layer and isTrigger are read from the live component, not from the fixture, so a change to
// either counts in the next query without a sync.
bool Accepts(const Collider* c, std::uint32_t mask) {
    if ((mask & LayerBit(c->layer())) == 0) return false;
    return Physics::queriesHitTriggers || !c->isTrigger;
}

// The 2-D world, with every collider that joined since the last step taken in; none (with a
// warning the first time in a row) when no world exists.
PhysicsWorld* GroundWorld() {
    static bool warned = false;
    PhysicsWorld* w = PhysicsWorld::current();
    if (!w) {
        if (!warned) Log::Warning("Physics: no physics world; ground queries find nothing");
        warned = true;
        return nullptr;
    }
    // Finding a world arms the warning again, so each later stretch without a world is reported
    // once.
    warned = false;
    w->SyncJoined();
    return w;
}

// Box2D reports fixtures along a ray in no fixed order. The returned value steers it: -1 skips the
// fixture, and a fraction cuts the ray there, so a hit at 0.4 leaves only the first 40% to search.
struct NearestRay : b2RayCastCallback {
    std::uint32_t mask;
    Collider* best = nullptr;
    b2Vec2 point{0, 0}, normal{0, 0};
    float fraction = 1;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float frac) override {
        Collider* c = ColliderOf(f);
        if (!Accepts(c, mask)) return -1;  // not this one; go on
        if (!best || frac < fraction) {
            best = c;
            point = p;
            normal = n;
            fraction = frac;
        }
        return frac;  // only nearer ones from now on
    }
};

// QueryAABB compares only bounding boxes, which may be larger than the shapes, so each candidate
// gets an exact test. The circle already holds world coordinates, hence the identity transform.
// Returning true keeps the query going.
struct Overlap : b2QueryCallback {
    std::uint32_t mask;
    const b2CircleShape* circle;
    std::vector<Collider*>* out;
    bool ReportFixture(b2Fixture* f) override {
        Collider* c = ColliderOf(f);
        if (!Accepts(c, mask)) return true;
        if (b2TestOverlap(circle, 0, f->GetShape(), 0, b2Transform(b2Vec2(0, 0), b2Rot(0)),
                          f->GetBody()->GetTransform()))
            out->push_back(c);
        return true;
    }
};

}  // namespace

GameObject* RaycastHit::gameObject() const {
    return collider ? collider->gameObject() : nullptr;
}
Transform* RaycastHit::transform() const {
    return collider ? &collider->gameObject()->transform() : nullptr;
}
Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                      std::uint32_t layerMask, RaycastHit& hit) {
    // Only the horizontal part counts and is scaled to length 1. Direction (3, 5, 4) gives length
    // 5 and (0.6, 0.8); with a reach of 10 the ray ends 6 along x and 8 along z from its origin,
    // and a hit at fraction 0.25 lies 2.5 away.
    Vec2 dir(direction.x, direction.z);
    float len = glm::length(dir);
    // Written as negated comparisons so that NaN is turned away along with zero and negative
    // values.
    if (!(len > 1e-6f) || !(maxDistance > 0)) return false;
    // Has to come before MayHit: colliders that just joined are marked on the grid only when they
    // are built.
    PhysicsWorld* w = GroundWorld();
    if (!w) return false;
    dir /= len;
    float reach = std::min(maxDistance, kLongestRay);
    b2Vec2 p1(origin.x, origin.z);
    b2Vec2 p2(origin.x + dir.x * reach, origin.z + dir.y * reach);
    // Most rays cross ground where nothing of their layers stands: no walk of Box2D's tree.
    if (!w->MayHit(p1.x, p1.y, p2.x, p2.y, layerMask)) return false;
    NearestRay cb;
    cb.mask = layerMask;
    w->box2d()->RayCast(&cb, p1, p2);
    if (!cb.best) return false;
    hit.collider = cb.best;
    hit.point = Vec3(cb.point.x, origin.y, cb.point.y);
    hit.normal = Vec3(cb.normal.x, 0, cb.normal.y);
    hit.distance = cb.fraction * reach;
    return true;
}

int Physics::OverlapSphere(const Vec3& center, float radius, std::uint32_t layerMask,
                           std::vector<Collider*>& results) {
    // Cleared before the checks, so a caller's reused list never keeps old results when the query
    // returns early. A radius of 0 is accepted; a negative one or NaN finds nothing.
    results.clear();
    if (!(radius >= 0)) return 0;
    PhysicsWorld* w = GroundWorld();
    if (!w) return 0;
    b2CircleShape circle;
    circle.m_p.Set(center.x, center.z);
    circle.m_radius = radius;
    b2AABB box;
    box.lowerBound.Set(center.x - radius, center.z - radius);
    box.upperBound.Set(center.x + radius, center.z + radius);
    Overlap cb;
    cb.mask = layerMask;
    cb.circle = &circle;
    cb.out = &results;
    w->box2d()->QueryAABB(&cb, box);
    // Box2D's order depends on its tree; joining order is one a reader can predict.
    std::sort(results.begin(), results.end(),
              [](const Collider* a, const Collider* b) { return a->serial() < b->serial(); });
    return static_cast<int>(results.size());
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius,
                                              std::uint32_t layerMask) {
    std::vector<Collider*> out;
    OverlapSphere(center, radius, layerMask, out);
    return out;
}

bool Physics::Raycast3D(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                        RaycastHit& hit) {
    // The direction is normalised because IntersectRay expects a unit vector, which also makes the
    // returned distance one in world units.
    float len = glm::length(ray.direction);
    if (!(len > 1e-6f) || !(maxDistance > 0)) return false;
    Ray unit{ray.origin, ray.direction / len};
    Collider* best = nullptr;
    float bestDistance = 0;
    Vec3 bestNormal(0, 0, 0);
    for (Collider* c : PhysicsWorld::colliders()) {
        if (!Accepts(c, layerMask)) continue;
        float d = 0;
        Vec3 n;
        if (!c->IntersectRay(unit, maxDistance, d, n)) continue;
        // The registry's order changes when colliders leave, so equal distances are settled by
        // serial: of two hits at 4.0 with serials 9 and 3, the one with 3 wins whichever is
        // visited first.
        if (!best || d < bestDistance || (d == bestDistance && c->serial() < best->serial())) {
            best = c;
            bestDistance = d;
            bestNormal = n;
        }
    }
    if (!best) return false;
    hit.collider = best;
    hit.distance = bestDistance;
    hit.point = unit.GetPoint(bestDistance);
    hit.normal = bestNormal;
    return true;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    // The layers index a table of 32 entries, so numbers outside it must stop here.
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Warning("Physics::IgnoreLayerCollision: layers are 0 to 31");
        return;
    }
    // Both rows are written to keep the table symmetric; Box2D may hand a pair over in either
    // order.
    if (ignore) {
        g_collide[a] &= ~LayerBit(b);
        g_collide[b] &= ~LayerBit(a);
    } else {
        g_collide[a] |= LayerBit(b);
        g_collide[b] |= LayerBit(a);
    }
    // Without this, contacts that already exist would go on under the old rule.
    if (PhysicsWorld* w = PhysicsWorld::current()) w->Refilter();
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    // Layers outside the table count as not ignored, so LayersCollide answers true for them.
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (g_collide[a] & LayerBit(b)) == 0;
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = PhysicsWorld::current()) w->Sync();
}

}  // namespace hw
