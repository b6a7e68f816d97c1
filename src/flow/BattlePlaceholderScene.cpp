/*
 * Puts up a battle screen whose only action is to go back to the town. SceneManager runs Build()
 * for "Battle"; the button and the back key both end in Leave(), which plays the click and starts
 * the fade to "Town".
 */
#include "flow/BattlePlaceholderScene.h"

#include "flow/FlowScenes.h"
#include "flow/audioManager.h"
#include "flow/backmusic.h"
#include "flow/loadscene.h"
#include "localisation/Localisation.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/ui/Builders.h"

namespace hw {

void BattlePlaceholderScene::Build() {
    audioManager::CreateInScene();
    GameObject::Create("backmusic")->AddComponent<backmusic>()->playName = "musicBattle";
    GameObject* canvas = MakeScreen("BattleUI", Color::FromBytes(70, 84, 52))->gameObject();
    ui::MakeButton(
        canvas, "Leave", Localisation::GetString("battle_retreat"),
        ui::At(ui::Anchor::Bottom, {0, 40}, {260, 64}), [] { Leave(); }, ui::theme::kButtonRed);
    loadscene::CreateInScene(canvas);
    // The button calls the static Leave() and needs no instance; this object exists so that
    // Update() can watch the back key.
    GameObject::Create("BattlePlaceholderScene")->AddComponent<BattlePlaceholderScene>();
}

void BattlePlaceholderScene::Leave() {
    audioManager::play("uiClick");
    loadscene::LoadWithFade("Town");
}

void BattlePlaceholderScene::Update() {
    if (!Input::backKeyDown()) return;
    // Consumed before leaving, so that the same press is not answered twice.
    Input::ConsumeBackKey();
    Leave();
}

void RegisterBattlePlaceholderScene() {
    SceneManager::Register("Battle", [] { BattlePlaceholderScene::Build(); });
}

}  // namespace hw
