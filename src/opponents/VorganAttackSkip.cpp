/*
 * Shows the skip button while the announced raid can be given up, and turns a press into a retreat
 * input for the battle. offered() decides both, so a late press does nothing.
 */
#include "opponents/VorganAttackSkip.h"

#include "battle/SceneBattle.h"
#include "definitions/PrefKeys.h"
#include "flow/audioManager.h"
#include "platform/core/GameObject.h"

namespace hw {

void VorganAttackSkip::Start() {
    // aideftimer sets this preference to 1 when its countdown has run out.
    attack = prefs::vorgan_attack.Get() == 1;
    // Cleared so that IsSkipped does not answer for an earlier battle.
    prefs::vorgan_attack_skipped.Set(0);
    if (GameObject* b = buttonSkip.get()) b->SetActive(false);
}

bool VorganAttackSkip::offered() const {
    const SceneBattle* battle = SceneBattle::instance;
    return attack && battle && battle->isattacker && battle->InGame && !battle->GameEnd &&
           !battle->replaying();
}

void VorganAttackSkip::Update() {
    if (GameObject* b = buttonSkip.get())
        if (b->activeSelf() != offered()) b->SetActive(offered());
}

void VorganAttackSkip::EndAttack() {
    if (!offered()) return;
    audioManager::play("uiClick");
    // Applied on the battle's next step, with the skip flag, like any other input.
    SceneBattle::instance->Input(BattleInput::Kind::Retreat, 1);
}

bool VorganAttackSkip::IsSkipped() {
    return prefs::vorgan_attack_skipped.Get() == 1;
}

}  // namespace hw
