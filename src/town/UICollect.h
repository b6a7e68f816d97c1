#pragma once
// The pop-up that shows a collected amount: it rises from the building for a second and fades
// out over its last third.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace hw {

class GameObject;
class LabelGroup;
class TextLabel3D;
class Transform;

class UICollect : public Component {
    HW_COMPONENT(UICollect)
  public:
    Ref<LabelGroup> groupRoot;  // opacity of the whole pop-up
    Ref<TextLabel3D> Name;      // the amount
    Transform* tr = nullptr;
    Vec3 vSpeed{0, 3, 0};  // world units per second
    float fLife = 1;       // seconds
    float fAge = 0;
    Ref<GameObject> trObject;  // the anchor (the building)
    Vec3 vOffset{0, 0, 0};
    std::string text;  // as set, colour tags included

    // A pop-up with `text` (rich text: a colour tag around the amount) rising from `anchor`,
    // from the template at `prefPath` when there is one, else built here.
    static UICollect* Show(const std::string& prefPath, GameObject* anchor,
                           const std::string& text);

    void Awake() override;
    void Update() override;

    void SetText(const std::string& richText);
    void Init(GameObject* trTarget, Vec3 offset);
    void UpdateMovement(float deltaTime);
    float opacity() const;
};

}  // namespace hw
