#include "app/GameSetup.h"

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "town/JobComponents.h"
#include "town/TownComponents.h"
#include "town/TownScene.h"

namespace hw {

void RegisterGameComponents() {
    RegisterTownComponents();
    RegisterJobComponents();
}

void RegisterGameScenes() {
    SceneManager::Register("Town", [] { BuildTownScene(); });
}

}  // namespace hw
