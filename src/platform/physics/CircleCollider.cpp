/*
 * Serves bounds, ray hits and a shape description for a collider that is a sphere when height is
 * zero or less and otherwise a cylinder standing along world y, however the object is tilted.
 * Bounds and IntersectRay work in world space from the same scaled radius and height, while
 * shape() passes on the local values.
 */
#include "platform/physics/CircleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/Transform.h"

namespace hw {

namespace {
// The length of a matrix column is that axis's scale, whatever the rotation.
float AxisScale(const Mat4& m, int axis) {
    return glm::length(Vec3(m[axis]));
}
}  // namespace

// The larger of the x and z scales keeps the circle round: radius 0.5 scaled by 2 and 3 gives 1.5.
float CircleCollider::worldRadius() const {
    const Mat4& m = transform().localToWorldMatrix();
    return std::abs(radius) * std::max(AxisScale(m, 0), AxisScale(m, 2));
}

float CircleCollider::worldHeight() const {
    return std::abs(height) * AxisScale(transform().localToWorldMatrix(), 1);
}

Bounds CircleCollider::bounds() const {
    const Mat4& m = transform().localToWorldMatrix();
    Bounds b;
    b.center = Vec3(m * Vec4(center, 1.0f));
    float r = worldRadius();
    if (height > 0)
        b.extents = Vec3(r, worldHeight() * 0.5f, r);
    else
        b.extents = Vec3(std::max(r, std::abs(radius) * AxisScale(m, 1)));
    return b;
}

bool CircleCollider::IntersectRay(const Ray& ray, float maxDistance, float& distance,
                                  Vec3& normal) const {
    const Mat4& m = transform().localToWorldMatrix();
    Vec3 c = Vec3(m * Vec4(center, 1.0f));
    Vec3 o = ray.origin, d = ray.direction;
    float r = worldRadius();
    // Written this way round so that a NaN radius is rejected too.
    if (!(r > 0)) return false;

    if (height <= 0) {  // a sphere
        r = std::max(r, std::abs(radius) * AxisScale(m, 1));
        Vec3 oc = o - c;
        // Solves t² + 2bt + cc = 0, which relies on a unit direction. From 5 units away, aimed at
        // the center of a sphere of radius 1: b = -5, cc = 24, disc = 1, t = 4.
        float b = glm::dot(oc, d);
        float cc = glm::dot(oc, oc) - r * r;
        if (cc <= 0) return false;  // starts inside
        float disc = b * b - cc;
        if (disc < 0) return false;
        float t = -b - std::sqrt(disc);
        if (t < 0 || t > maxDistance) return false;
        distance = t;
        normal = glm::normalize(o + d * t - c);
        return true;
    }

    // An upright cylinder: the ray's span inside the height band, met with its span inside
    // the circle seen from above.
    float h = worldHeight() * 0.5f;
    float y0 = c.y - h, y1 = c.y + h;
    float tNear = -INFINITY, tFar = INFINITY;
    bool cap = false;
    if (std::abs(d.y) < 1e-12f) {
        if (o.y < y0 || o.y > y1) return false;
    } else {
        float t1 = (y0 - o.y) / d.y, t2 = (y1 - o.y) / d.y;
        if (t1 > t2) std::swap(t1, t2);
        tNear = t1;
        tFar = t2;
        cap = true;
    }
    float ox = o.x - c.x, oz = o.z - c.z;
    float a = d.x * d.x + d.z * d.z;
    float k = ox * ox + oz * oz - r * r;
    // Seen from above a vertical ray is a point, inside the circle for its whole length or not at
    // all.
    if (a < 1e-12f) {
        if (k > 0) return false;
    } else {
        float b = ox * d.x + oz * d.z;
        float disc = b * b - a * k;
        if (disc < 0) return false;
        float s = std::sqrt(disc);
        float t1 = (-b - s) / a, t2 = (-b + s) / a;
        // The later of the two entries is the real one; if it is the circle's, the ray hits the
        // side wall, not a flat end.
        if (t1 > tNear) {
            tNear = t1;
            cap = false;
        }
        tFar = std::min(tFar, t2);
    }
    // A negative tNear means the ray starts inside the cylinder or has it behind.
    if (tNear > tFar || tNear < 0 || tNear > maxDistance || std::isinf(tNear)) return false;
    distance = tNear;
    if (cap) {
        normal = Vec3(0, d.y > 0 ? -1.0f : 1.0f, 0);
    } else {
        Vec3 p = o + d * tNear;
        normal = glm::normalize(Vec3(p.x - c.x, 0, p.z - c.z));
    }
    return true;
}

ColliderShape CircleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Circle;
    s.center = center;
    s.radius = radius;
    s.trigger = isTrigger;
    return s;
}

void CircleCollider::Configure(const Fields& fields) {
    Collider::Configure(fields);
    fields.Get("radius", radius);
    fields.Get("height", height);
}

}  // namespace hw
