#include "town/TownScene.h"

#include "battle/BEUnitManager.h"
#include "definitions/TBDatabase.h"
#include "flow/audioManager.h"
#include "flow/backmusic.h"
#include "flow/loadscene.h"
#include "grid/BEGround.h"
#include "grid/BEWorkerManager.h"
#include "online/RewardFixer.h"
#include "online/tablecontroler.h"
#include "opponents/aideftimer.h"
#include "platform/core/GameObject.h"
#include "town/BETime.h"
#include "town/SceneTown.h"
#include "town/TownDisplay.h"
#include "ui/BESetting.h"
#include "ui/DialogSlot.h"
#include "ui/TownInterface.h"
#include "ui/UIDialogMessage.h"
#include "ui/UIInGame.h"
#include "ui/UIOption.h"

namespace hw {

SceneTown* BuildTownScene(const TownSceneOptions& options) {
    if (!TBDatabase::CreateInScene()) return nullptr;
    // The player's settings, before anything that plays a sound.
    GameObject::Create("BESetting")->AddComponent<BESetting>();
    if (options.display) {
        BuildTownDisplay();
        UIInGame::Create();
        // The options, like the other dialogs, are built on their first opening.
        ui::ReserveDialog<UIOption>();
        UIDialogMessage::Create();
        // The clouds between town and battle hide the heads-up display.
        loadscene::CreateInScene(GameObject::Find("PanelOverlay"));
        // The account side of the service; the league dialog is built on its first opening.
        tablecontroler::Reserve();
    }
    // Sounds first: the town plays some while it loads.
    audioManager::CreateInScene();
    GameObject::Create("backmusic")->AddComponent<backmusic>()->playName = "musicTown";

    BEGround* ground = BuildSceneGround(options.display);

    GameObject::Create("BETime")->AddComponent<BETime>();
    BEWorkerManager* workers =
        GameObject::Create("BEWorkerManager")->AddComponent<BEWorkerManager>();
    ground->WorkerManager = workers;
    // The troops of the army camps.
    GameObject::Create("BEUnitManager")->AddComponent<BEUnitManager>();

    SceneTown* town = GameObject::Create("SceneTown")->AddComponent<SceneTown>();
    town->ground = ground;
    if (options.display) BuildTownInterface(town);
    // The Gem bonus of the last won battle, paid once the town has loaded.
    GameObject::Create("RewardFixer")->AddComponent<RewardFixer>();
    // The clock of the next raid on the town.
    aideftimer* raids = GameObject::Create("aideftimer")->AddComponent<aideftimer>();
    if (options.display) raids->deftimer = aideftimer::MakeCountdown();
    return town;
}

}  // namespace hw
