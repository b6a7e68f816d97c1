#pragma once
// A stand-in for the battle scene until the battle itself exists: an empty field with its
// music and one button (or the back key) that returns to the town through the cloud fade.
// Registered as "Battle" by RegisterBattlePlaceholderScene(); the real battle scene replaces
// that one call.
#include "platform/core/Component.h"

namespace hw {

class BattlePlaceholderScene : public Component {
    HW_COMPONENT(BattlePlaceholderScene)
  public:
    static void Build();
    // Back to the town.
    static void Leave();

    void Update() override;
};

void RegisterBattlePlaceholderScene();

}  // namespace hw
