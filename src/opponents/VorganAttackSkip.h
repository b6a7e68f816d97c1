#pragma once
// The skip button of a raid that the warning announced: it gives the raid up at a fixed price
// (the loot on offer at its start and the medals a defence would earn). Offered only while the
// raid runs.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace hw {

class GameObject;

class VorganAttackSkip : public Component {
    HW_COMPONENT(VorganAttackSkip)
  public:
    bool attack = false;  // this battle is the announced raid
    Ref<GameObject> buttonSkip;

    void Start() override;
    void Update() override;
    void EndAttack();
    static bool IsSkipped();
    // Shown only in a raid, and only while it runs.
    bool offered() const;
};

}  // namespace hw
