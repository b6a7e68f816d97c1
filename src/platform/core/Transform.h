#pragma once
// Position, rotation and scale of a scene object relative to its parent.
#include <cstdint>
#include <string_view>

#include "platform/core/Math.h"

namespace hw {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }
    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    Transform* Find(std::string_view pathOrName) const;  // child by name or "a/b/c" path
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return math::ToEuler(localRotation_); }
    void setLocalEulerAngles(const Vec3& deg) { setLocalRotation(math::Euler(deg)); }

    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return math::ToEuler(rotation()); }
    void setEulerAngles(const Vec3& deg) { setRotation(math::Euler(deg)); }
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    const Mat4& localToWorldMatrix() const;
    const Mat4& worldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }

    void Translate(const Vec3& delta, bool worldSpace = false);
    void Rotate(const Vec3& eulerDeg, bool worldSpace = false);
    void LookAt(const Vec3& worldPoint, const Vec3& up = Vec3(0, 1, 0));

    // Called by the hierarchy when something above changed.
    void MarkDirty() const;
    // Goes up whenever the world matrix may have changed (this or something above moved,
    // turned, scaled or changed parent): the same count means the same matrix, so a reader can
    // skip what it worked out from the matrix last time.
    std::uint32_t changeCount() const { return changes_; }

private:
    GameObject* owner_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    mutable Mat4 world_{1.0f};
    mutable Mat4 inverse_{1.0f};  // of world_, worked out when first asked for
    mutable bool dirty_ = true;
    mutable bool inverseStale_ = true;
    mutable std::uint32_t changes_ = 0;
};

}  // namespace hw
