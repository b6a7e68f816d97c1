#pragma once
// The battle scene's controller. In a raid the player's own town stands on the field and the
// computer's raiders attack it; the player watches. The controller sets the field up (the town
// from the save file, the loot on offer, the medal stake), runs the battle clock, counts what
// is destroyed, fires the missiles of the battle items and ends the battle.
//
// Everything that decides the outcome runs on the fixed step of 0.02 s (FixedUpdate), never on
// the frame time, so a battle plays the same at any frame rate and replays from its seed.
#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "battle/BattleHandOver.h"
#include "battle/BattleInput.h"
#include "battle/BattleReplay.h"
#include "battle/BattleScore.h"
#include "camera/BECameraRTSListner.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "town/BENumber.h"
#include "town/SceneBase.h"

namespace hw {

class BEGround;
class BattleButton;
class BattleItem;
class BattleUnit;
class Building;
class GameObject;
class Text;

class SceneBattle : public SceneBase, public BECameraRTSListner {
    HW_COMPONENT(SceneBattle)
  public:
    static SceneBattle* instance;
    static constexpr float kStep = 0.02f;

    std::string prefMissle = "Prefabs/Battle/Shots/Missile";
    std::string prefSmallMissle = "Prefabs/Battle/Shots/SmallMissile";
    BEGround* ground = nullptr;
    // The ground set above, else the scene's one.
    BEGround* Ground() const;
    Ref<Text> textInfo, textTime, textEnemyLevel;
    Ref<GameObject> goLootAvailable, goLootGained;

    bool GameWin = false, InGame = false, GameEnd = false;
    float timeStart = 32;
    float timeEnd = 240;
    int Energy = 30;
    std::vector<Ref<Building>> Buildings;  // defender buildings that count for destruction
    BENumber Gold, Elixir;                 // loot still in the defender's town
    BENumber PlunderGold, PlunderElixir;   // loot taken
    int firstBuildingCount = 0;
    bool isTownDestroyed = false;
    bool isattacker = false;  // raid: the computer attacks
    std::uint64_t seed = 1;   // of the battle's random streams

    // Steps of 0.02 s since the set-up, and the battle time they make.
    std::int64_t steps = 0;
    double battleTime() const { return static_cast<double>(steps) * kStep; }
    // Buildings the set-up placed that a lack of room took off the field again.
    int buildingsNotPlaced = 0;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;
    void Save() override {}
    void Load() override;
    void GainExp(int) override {}

    // The common set-up (raid: at once from Start).
    void myStart();
    void GameStart();
    void GameEndProcess();
    void BuildingDestroyed(Building* script);
    // Damage to a storage moved `amount` of currency `type` (0 Gold, 1 Elixir) to the raiders.
    void MoveLoot(int type, float amount);
    bool EnergyDelta(int value);
    void MissleFire(Vec3 target, const std::string& prefab);
    // Count small missiles around target, one every 0.2 s after fDelay, on the battle's steps.
    void SmallMissleFire(Vec3 target, float RandomRange, int Count, float fDelay);

    // The medal stake of the player's town-hall level (6 … 60).
    int cucRealEmtiyaz() const;
    // Share of the counted buildings destroyed, 0 … 1.
    float Destruction() const;
    // The attacker's stars: 3 for everything, 2 for the town hall and half, 1 for either.
    int cucStar() const;
    // Stars as the player sees them: the defender's in a raid.
    int getStar() const;

    // Back to the town through the cloud fade.
    static void LeaveToTown();

    // The town-hall level the battle is fought at: the stored "townlevel" held to 1 … 6.
    static int TownLevel();
    // Medal stake table by town-hall level 1 … 6.
    static int Stake(int townLevel);

    // --- the attack side (SceneBattleAttack.cpp) ---
    Ref<Text> textButtonRetreat, textEnergy, nextWarCost, textStars;
    Ref<GameObject> goReward, goButtonRetreat, nextGameButton, goStars;
    Ref<GameObject> trRootRewardList;  // the entries of goReward, the loot on offer
    Ref<GameObject> cupfab;            // the medal stake, children "win" and "lost"
    Ref<GameObject> trRootButtonUnit, trRootButtonItem;
    std::vector<std::shared_ptr<BattleUnit>> Units;  // one troop button per troop type
    std::vector<std::shared_ptr<BattleItem>> Items;  // the bomb and the multi-missile
    int UnitSelected = -1, ItemSelected = -1;
    BattleButton* BBSelected = nullptr;
    bool CommitEnabled = false;  // continuous dropping while a press is held
    float CommitPeriod = 0.25f, CommitAge = 0;
    Vec3 vPosClicked{0};
    Ray lastray;
    int ButtonRetreatState = 0;
    std::shared_ptr<pugi::xml_document> incomexml;  // the generated town, until it is placed
    // Off in headless runs: the result stays out of the town file and the preferences.
    bool writeResult = true;
    bool homeWithoutTown = false;  // see BattleSceneOptions
    bool noTown = false;           // a raid found no town to raid
    std::string battleId;
    BattleSnapshot snapshot;  // taken when the battle ends
    BattleHandOver::WriteBack handOver = BattleHandOver::WriteBack::NoFile;
    // What the player did, by step.
    std::vector<BattleInput> recordedInputs;
    // The battle played back (set before the scene starts): its start state stands in for the
    // town's, its inputs for the player's, and nothing is written back. None in a new battle.
    std::shared_ptr<const BattleReplay> replay;
    bool replaying() const { return replay != nullptr; }
    // This battle as it is kept: filled in as it is set up, played and ended.
    BattleReplay record;
    // What the battle ended with (the state hash taken at the moment it ended).
    BattleOutcome outcome;

    // The loot list before the battle (SceneBattleReward.cpp): one entry of currency ID's icon
    // and the amount Value. ShowOffer fills it with the Gold and Elixir on offer and shows the
    // medal stake.
    void AddRewardItem(int ID, double Value);
    void ShowOffer();
    void StartAttack();
    // In a replay: the clock says what is being watched and the way out says "Leave".
    void ShowReplayControls();
    void SetUpControls();
    void LoadArmy();
    // The troops in the camps of the town file, per troop type.
    std::vector<int> CampCounts();
    void AddButtonUnit(int ID, int Count);
    void AddButtonItem(int ID, bool UseCooltime);
    void setTownCost(float warcost);
    bool cucHaveGold();
    void nextgame();
    void OnButtonUnit(int id);
    void OnButtonItem(int id);
    void OnButtonRetreat();
    void EnemyAdd();
    void UseItemAt(Vec3 point);
    bool DeployBlocked(Vec3 point) const;
    int TroopsLeft() const;
    void SelectFirstUnit();
    // Queues an input for the next battle step.
    void Input(BattleInput::Kind kind, int index = -1);
    void ApplyInput(const BattleInput& in);
    void StepControls(float dt);
    bool AttackerExhausted() const;
    BattleTally Tally() const;
    void saveBattle();
    void setStars();
    void EndAndHandOver();
    void ShowResult();
    // Plays the last battle kept again, or tells the player why it cannot.
    static bool ReplayLast();

    void OnTouchDown(Ray ray) override;
    void OnTouchUp(Ray ray) override;
    void OnTouch(Ray ray) override;
    void OnDragStart(Ray ray) override;
    void OnDragEnd(Ray ray) override;
    void OnDrag(Ray ray) override;
    void OnLongPress(Ray ray) override;
    void OnMouseWheel(float value) override;

  private:
    void PointAt(Ray ray);
    Vec3 touchPoint_{0};    // the ground point under the finger; inputs carry it to their step
    bool holding_ = false;  // a long press is down (its start may still wait for its step)
    void KeepRecord();
    GameObject* MakeButtonObject(GameObject* parent, int n, bool item);
    std::vector<BattleInput> pendingInputs_;
    std::size_t replayNext_ = 0;
    void BindCounters();
    void Tick(float dt);
    void PlaceDefender(const pugi::xml_node& root);
    struct PendingMissile {
        std::int64_t atStep;
        Vec3 target;
    };
    std::vector<PendingMissile> pendingMissiles_;
};

}  // namespace hw
