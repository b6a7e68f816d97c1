#include "app/GameSetup.h"

#include "definitions/DefinitionComponents.h"
#include "flow/audioManager.h"
#include "localisation/CultureSetter.h"
#include "localisation/LocalisationComponents.h"
#include "platform/core/SceneManager.h"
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
}

void RegisterGameScenes() {
    SceneManager::Register("Town", [] { BuildTownScene(); });
}

}  // namespace hw
