#include "town/SceneBase.h"

#include "grid/BEGround.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

namespace hw {

void SceneBase::Configure(const Fields& fields) {
    fields.Get("UseEncryption", UseEncryption);
    fields.Get("configFilename", configFilename);
}

void SceneBase::SceneStep() {
    // The exit question needs the message box, which the dialogs bring; until then the back
    // key does nothing here.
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
    if (result == 0) Engine::Get().RequestQuit();
}

}  // namespace hw
