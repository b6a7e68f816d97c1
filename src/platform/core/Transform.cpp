/*
 * Keeps a node's local position, rotation and scale and derives its world matrix from them when
 * asked. Parent and child links live on the owning GameObject, so hierarchy calls go to it and its
 * answers are turned back into transforms. A changed local value marks the node and its subtree
 * dirty; the next matrix read rebuilds and caches. World-space setters convert to local values
 * through the parent and then use the local setters.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"

namespace hw {

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    owner_->SetParent(p ? p->gameObject() : nullptr, worldPositionStays);
}

int Transform::childCount() const { return owner_->childCount(); }

Transform* Transform::GetChild(int index) const { return &owner_->child(index)->transform(); }

Transform* Transform::Find(std::string_view path) const {
    GameObject* g = owner_->FindChild(path);
    return g ? &g->transform() : nullptr;
}

int Transform::GetSiblingIndex() const { return owner_->siblingIndex(); }
void Transform::SetSiblingIndex(int index) { owner_->setSiblingIndex(index); }
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

void Transform::MarkDirty() const {
    if (dirty_) return;  // a dirty node's subtree is already dirty
    dirty_ = true;
    ++changes_;
    for (auto& c : owner_->children()) c->transform().MarkDirty();
}

namespace {
// The same value to the bit gives the same matrix, so nothing is marked changed (a unit sets
// its heading every step, mostly to what it was). Bits, not ==: -0 and 0 are not the same here.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

void Transform::setLocalPosition(const Vec3& p) {
    if (SameBits(p, localPosition_)) return;
    localPosition_ = p;
    // Cleared so that MarkDirty does not return at its first test: changes_ has to go up for each
    // new value, even when the matrix was not read since the last one.
    dirty_ = false;
    MarkDirty();
}
void Transform::setLocalRotation(const Quat& q) {
    const Quat n = glm::normalize(q);
    if (SameBits(n, localRotation_)) return;
    localRotation_ = n;
    dirty_ = false;
    MarkDirty();
}
void Transform::setLocalScale(const Vec3& s) {
    if (SameBits(s, localScale_)) return;
    localScale_ = s;
    dirty_ = false;
    MarkDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        // Scale applies first, then rotation, then translation: with scale 2, a quarter turn about
        // Y and position (10, 0, 0), the local point (1, 0, 0) becomes (2, 0, 0), then (0, 0, -2),
        // then (10, 0, -2).
        Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.0f), localScale_);
        // Reading through the parent cleans the ancestors first, so a clean node is not left below
        // a dirty one; the early return in MarkDirty depends on that.
        Transform* p = parent();
        world_ = p ? p->localToWorldMatrix() * local : local;
        dirty_ = false;
        inverseStale_ = true;
    }
    return world_;
}

const Mat4& Transform::worldToLocalMatrix() const {
    // Has to come before the stale test, because rebuilding the world matrix is what sets
    // inverseStale_.
    const Mat4& m = localToWorldMatrix();
    // Placing a child in world space asks its parent for this every time; the parent seldom
    // moves as often.
    if (inverseStale_) {
        inverse_ = glm::inverse(m);
        inverseStale_ = false;
    }
    return inverse_;
}

Vec3 Transform::position() const { return Vec3(localToWorldMatrix()[3]); }

void Transform::setPosition(const Vec3& p) {
    Transform* par = parent();
    setLocalPosition(par ? par->InverseTransformPoint(p) : p);
}

Quat Transform::rotation() const {
    Quat q = localRotation_;
    for (Transform* p = parent(); p; p = p->parent()) q = p->localRotation_ * q;
    return q;
}

void Transform::setRotation(const Quat& q) {
    Transform* par = parent();
    // World rotation is parent times local, so the parent is taken out on the left: with the
    // parent at 30 degrees and q at 90 about the same axis, the local turn is 60.
    setLocalRotation(par ? glm::inverse(par->rotation()) * q : q);
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (Transform* p = parent(); p; p = p->parent()) s *= p->localScale_;
    return s;
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
    return Vec3(localToWorldMatrix() * Vec4(p, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    return Vec3(worldToLocalMatrix() * Vec4(p, 1.0f));
}

void Transform::Translate(const Vec3& delta, bool worldSpace) {
    setPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::Rotate(const Vec3& eulerDeg, bool worldSpace) {
    Quat r = math::Euler(eulerDeg);
    if (worldSpace)
        setRotation(r * rotation());
    else
        setLocalRotation(localRotation_ * r);
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& up) {
    Vec3 dir = worldPoint - position();
    // A point on top of the object gives no direction, so the rotation stays as it is.
    if (glm::length(dir) < 1e-6f) return;
    setRotation(math::LookRotation(dir, up));
}

}  // namespace hw
