#include "platform/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Fields.h"
#include "platform/core/Transform.h"

namespace hw {

Bounds BoxCollider::bounds() const {
    const Mat4& m = transform().localToWorldMatrix();
    Vec3 half = glm::abs(size) * 0.5f;
    Bounds b;
    b.center = Vec3(m * Vec4(center, 1.0f));
    b.extents = glm::abs(Vec3(m[0])) * half.x + glm::abs(Vec3(m[1])) * half.y +
                glm::abs(Vec3(m[2])) * half.z;
    return b;
}

bool BoxCollider::IntersectRay(const Ray& ray, float maxDistance, float& distance,
                               Vec3& normal) const {
    const Mat4& m = transform().localToWorldMatrix();
    if (std::abs(glm::determinant(glm::mat3(m))) < 1e-12f) return false;  // flattened to nothing
    // In the box's own space the box is axis-aligned; an affine map keeps the ray parameter,
    // so distances found there are world distances along the unit direction.
    Mat4 inv = glm::inverse(m);
    Vec3 o = Vec3(inv * Vec4(ray.origin, 1.0f));
    Vec3 d = Vec3(inv * Vec4(ray.direction, 0.0f));
    Vec3 half = glm::abs(size) * 0.5f;
    Vec3 lo = center - half, hi = center + half;

    float tNear = -INFINITY, tFar = INFINITY;
    int axis = -1;
    float side = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        float t1 = (lo[i] - o[i]) / d[i];
        float t2 = (hi[i] - o[i]) / d[i];
        float s = -1;  // entering through the low face: the normal points down that axis
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        if (t1 > tNear) {
            tNear = t1;
            axis = i;
            side = s;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return false;
    }
    if (axis < 0 || tNear < 0 || tNear > maxDistance) return false;
    distance = tNear;
    Vec3 n(0, 0, 0);
    n[axis] = side;
    normal = glm::normalize(glm::transpose(glm::mat3(inv)) * n);
    return true;
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    s.trigger = isTrigger;
    return s;
}

void BoxCollider::Configure(const Fields& fields) {
    Collider::Configure(fields);
    fields.Get("size", size);
}

}  // namespace hw
