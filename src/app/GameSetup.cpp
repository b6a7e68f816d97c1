#include "app/GameSetup.h"

#include "battle/BattleComponents.h"
#include "battle/BattleScene.h"
#include "definitions/DefinitionComponents.h"
#include "flow/FlowScenes.h"
#include "flow/audioManager.h"
#include "localisation/CultureSetter.h"
#include "localisation/LocalisationComponents.h"
#include "platform/core/SceneManager.h"
#include "platform/host/AppHost.h"
#include "town/JobComponents.h"
#include "town/TownComponents.h"
#include "town/TownScene.h"

namespace hw {

void RegisterGameComponents() {
    // Numbers and dates follow en-US before anything is read or shown.
    CultureSetter::Initialize();
    RegisterDefinitionComponents();
    RegisterLocalisationComponents();
    RegisterTownComponents();
    RegisterJobComponents();
    RegisterSoundComponents();
    RegisterBattleComponents();
}

void RegisterGameScenes() {
    // Build order: the loading screen must be 0, and the scene it loads by default 1.
    SceneManager::Register("Loading", BuildLoadingScene);
    SceneManager::Register("Logo", BuildLogoScene);
    SceneManager::Register("Town", [] { BuildTownScene(); });
    SceneManager::Register("Battle", [] { BuildBattleScene({.homeWithoutTown = true}); });
}

std::string StartScene(const AppOptions& options) {
    // A player's start goes through the loading and logo screens; runs that count frames or
    // play a script start in the town itself.
    const bool playerStart = options.windowed() && options.input.empty();
    return playerStart ? std::string() : std::string("Town");
}

}  // namespace hw
