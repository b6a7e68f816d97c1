#pragma once
// Interface labels that float over scene objects (building labels, collection pop-ups, health
// bars): each frame every label is put at its anchor's screen point, one world unit above the
// anchor, and the labels are ordered so that nearer ones are drawn over farther ones.
//
//   UIInGame::Create();                                         // once per scene (the town does)
//   GameObject* bar = UIInGame::AddInGameUI(healthBarTemplate, &unit->transform(), Vec3(0));
//   …                                                           // bar follows the unit
//   UIInGame::RemoveInGameUI(&unit->transform());               // the label goes
//
// A label is a pooled copy of an interface template (BEObjectPool) (its RectTransform is placed by
// its pivot); it starts off screen until the next placement. A record whose anchor or label has
// been destroyed is dropped at the next placement (a label whose anchor is gone goes back to the
// pool).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace hw {

class GameObject;
class Transform;

struct InGameUI {
    Transform* trObject = nullptr;  // the 3-D anchor (valid while anchor is alive)
    Ref<GameObject> anchor;
    Vec3 vOffset{0};  // kept as given; the placement uses one unit above the anchor
    Ref<GameObject> trUI;
    float depth = 0;  // minus the distance from the camera
};

class UIInGame : public Component {
    HW_COMPONENT(UIInGame)
  public:
    static UIInGame* instance;
    Ref<GameObject> InGameUIRoot;
    std::vector<InGameUI> InGameUIs;

    // The label canvas (under the heads-up display) with its manager.
    static UIInGame* Create();

    static GameObject* AddInGameUI(const GameObject* prefab, Transform* trObject, Vec3 vOffset);
    static void RemoveInGameUI(Transform* trObject);

    void Awake() override;
    // Placement runs after everything has moved this frame.
    void LateUpdate() override;

    static constexpr int kCanvasOrder = 5;
    static constexpr float kRaise = 1;  // world units above the anchor
};

}  // namespace hw
