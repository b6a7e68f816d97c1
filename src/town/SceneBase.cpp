/*
 * Gives the scene controllers their shared frame step and the question asked before leaving.
 * SceneStep does nothing until Init has stored a scene type, and then acts in the town alone: a
 * back key press with no dialog open shows a yes/no question. The answer arrives in
 * MessageBoxResult, which calls the virtual Save, so a derived scene's own saving runs before the
 * quit request.
 */
#include "town/SceneBase.h"

#include "flow/audioManager.h"
#include "grid/BEGround.h"
#include "localisation/Localisation.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "ui/UIDialogMessage.h"

namespace hw {

void SceneBase::Configure(const Fields& fields) {
    fields.Get("UseEncryption", UseEncryption);
    fields.Get("configFilename", configFilename);
}

void SceneBase::SceneStep() {
    // The back key in the town with nothing open asks whether to leave.
    if (sceneType != SceneType::Town) return;
    if (UIDialogMessage::dontHide || UIDialogMessage::InShowing || UIDialogMessage::isModalShow)
        return;
    if (!Input::backKeyDown()) return;
    Input::ConsumeBackKey();
    // Both labels travel in one comma-separated string and their order matters: yes stands first,
    // and MessageBoxResult takes 0 as consent.
    UIDialogMessage::Show(Localisation::GetString("exit_game_desc"),
                          Localisation::GetString("yes") + "," + Localisation::GetString("no"),
                          Localisation::GetString("exit_game_title"), nullptr,
                          [this](int result) { MessageBoxResult(result); });
}

void SceneBase::Save() {
    Log::Debug("SceneBase::Save");
}

void SceneBase::Load() {
    Log::Debug("SceneBase::Load");
}

void SceneBase::GainExp(int /*exp*/) {}

void SceneBase::Init(SceneType _sceneType) {
    sceneType = _sceneType;
    SetInstance(BEGround::scene, this);
}

void SceneBase::MessageBoxResult(int result) {
    audioManager::play("uiClick");
    if (result != 0) return;
    // Leaving saves first: nothing the player did is lost.
    Save();
    Engine::Get().RequestQuit();
}

}  // namespace hw
