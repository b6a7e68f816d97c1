#include "app/GameSetup.h"

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"

namespace hw {

void RegisterGameComponents() {}

void RegisterGameScenes() {
    SceneManager::Register("Town", [] { GameObject::Create("Town"); });
}

}  // namespace hw
