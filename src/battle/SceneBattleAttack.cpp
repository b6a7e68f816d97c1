// The attack side of the battle controller: the generated town and the army from the camps, the
// troop and item buttons, dropping troops by tap and by holding, the items, retreat, the record
// kept while the battle runs and the end with its result.
#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "battle/BEUnit.h"
#include "battle/BEUnitManager.h"
#include "battle/BattleButton.h"
#include "battle/BattleHandOver.h"
#include "battle/BattleRandom.h"
#include "battle/BattleState.h"
#include "battle/SceneBattle.h"
#include "battle/UIDialogBattleResult.h"
#include "camera/BECameraRTS.h"
#include "definitions/ArmyType.h"
#include "definitions/PrefKeys.h"
#include "definitions/TBDatabase.h"
#include "flow/audioManager.h"
#include "flow/loadscene.h"
#include "grid/BEGround.h"
#include "localisation/Localisation.h"
#include "opponents/aiattacker.h"
#include "opponents/aibuilder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/io/Files.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/ui/Builders.h"
#include "town/BETime.h"
#include "town/Building.h"
#include "town/SceneTown.h"
#include "town/TownSave.h"
#include "ui/GameUI.h"
#include "ui/alert.h"

namespace hw {

namespace {
std::string Amount(double v) {
    return culture::Thousands(v);
}
}  // namespace

// --- set-up ----------------------------------------------------------------------------------

void SceneBattle::StartAttack() {
    isattacker = false;
    // A replay costs nothing and has no next opponent.
    if (GameObject* g = nextGameButton.get()) g->SetActive(!replay);
    if (Text* t = textInfo.get()) t->setText(Localisation::GetString("battle_pre_start"));
    ShowReplayControls();
    // The troop row takes the bottom of the screen in an attack; retreat goes above its start.
    if (GameObject* g = goButtonRetreat.get())
        ui::Apply(ui::RectOf(g), ui::At(ui::Anchor::BottomLeft, {16, 124}, {220, 56}));
    // The loot counters read from the attacker's side.
    for (auto [panel, id] : {std::pair{goLootAvailable.get(), "battle_loot_available"},
                             std::pair{goLootGained.get(), "battle_loot_gained"}})
        if (GameObject* caption = panel ? panel->FindChild("Caption") : nullptr)
            if (Text* t = caption->GetComponent<Text>()) t->setText(Localisation::GetString(id));
    const float cost = prefs::warcost.Get();
    if (writeResult) setTownCost(cost);
    if (Text* t = nextWarCost.get()) t->setText("-" + Amount(cost));
    aibuilder builder;
    builder.THLevel = TownLevel();
    builder.random = &BattleRandom::rules;
    record.maxCapacity = replay ? replay->maxCapacity : prefs::maxcapacity.Get();
    // Generated even in a replay, so the rule stream stands where it stood after it.
    incomexml = std::shared_ptr<pugi::xml_document>(builder.Build(record.maxCapacity));
    if (replay && replay->town) {
        incomexml = std::make_shared<pugi::xml_document>();
        incomexml->append_copy(replay->town->child("Map"));
    }
    myStart();
}

void SceneBattle::ShowReplayControls() {
    if (!replay) return;
    if (Text* t = textInfo.get())
        t->setText(Localisation::GetString(isattacker ? "battle_replay_raid" : "battle_replay"));
    if (Text* t = textButtonRetreat.get())
        t->setText(Localisation::GetString("battle_replay_leave"));
}

void SceneBattle::setTownCost(float warcost) {
    if (!std::isfinite(warcost) || warcost <= 0) return;
    prefs::mineswar.Set(prefs::mineswar.Get() + warcost);
    PlayerPrefs::Save();  // the town takes it off the Gold at its next load, even after a kill
}

bool SceneBattle::cucHaveGold() {
    if (prefs::warcost.Get() + prefs::mineswar.Get() <= static_cast<float>(prefs::towngold.Get()))
        return true;
    alert::showalert(Localisation::GetString("alarm_need_more_green"));
    return false;
}

void SceneBattle::nextgame() {
    audioManager::play("uiClick");
    if (InGame || GameEnd || !cucHaveGold()) return;
    loadscene::LoadWithFade("Battle");
}

void SceneBattle::SetUpControls() {
    if (BECameraRTS* cam = BECameraRTS::instance) cam->Listner = this;
    Units.clear();
    Items.clear();
    if (GameObject* root = trRootButtonUnit.get())
        for (int i = root->childCount() - 1; i >= 0; --i) GameObject::Destroy(root->child(i));
    if (GameObject* root = trRootButtonItem.get())
        for (int i = root->childCount() - 1; i >= 0; --i) GameObject::Destroy(root->child(i));
    if (!isattacker) LoadArmy();
    AddButtonItem(0, true);
    AddButtonItem(1, true);
    EnergyDelta(0);
    if (isattacker) {
        // The player only watches a raid: no troops to drop, and no items to spend on it (their
        // missiles would fall on the player's own town).
        if (GameObject* root = trRootButtonUnit.get()) root->SetActive(false);
        if (GameObject* root = trRootButtonItem.get()) root->SetActive(false);
        if (Text* t = textEnergy.get())
            if (GameObject* panel = t->gameObject()->parent()) panel->SetActive(false);
    } else {
        SelectFirstUnit();
    }
    battleId = replay && !replay->id.empty()
                   ? replay->id
                   : std::to_string(seed) + "@" + std::to_string(BETime::getrealtime().ToSeconds());
    record.id = battleId;
    record.camps.clear();
    for (const auto& u : Units) record.camps.push_back(u->CountMax);
    if (writeResult) {
        InvokeRepeating([this] { saveBattle(); }, 1, 5);
    }
    InvokeRepeating([this] { setStars(); }, 4, 1);
}

std::vector<int> SceneBattle::CampCounts() {
    std::vector<int> sums(static_cast<std::size_t>(std::max(TBDatabase::GetArmyTypeCount(), 0)), 0);
    townfile::ReadOutcome outcome = townfile::ReadBest(
        Files::DocumentsFolder(), configFilename, UseEncryption, SceneTown::FileLimits(Ground()));
    if (!outcome.town) return {};
    for (pugi::xml_node u : BattleHandOver::CampUnits(outcome.town->root)) {
        const std::vector<int> counts = BattleHandOver::ParseCounts(u.attribute("value").value());
        for (std::size_t i = 0; i < sums.size() && i < counts.size(); ++i)
            sums[i] = std::min(sums[i] + counts[i], 1 << 20);
    }
    return sums;
}

void SceneBattle::LoadArmy() {
    if (replay) {
        for (std::size_t t = 0; t < replay->camps.size(); ++t)
            AddButtonUnit(static_cast<int>(t), replay->camps[t]);
        return;
    }
    if (prefs::tutfinished.Get() == 3) {
        for (int t = 0; t < TBDatabase::GetArmyTypeCount(); ++t) AddButtonUnit(t, 2);
        alert::showalert(Localisation::GetString("alarm_begin_war"));
        return;
    }
    const std::vector<int> counts = CampCounts();
    for (std::size_t t = 0; t < counts.size(); ++t) AddButtonUnit(static_cast<int>(t), counts[t]);
}

GameObject* SceneBattle::MakeButtonObject(GameObject* parent, int n, bool item) {
    if (!parent) return nullptr;
    // Troops fill the bottom row from the left, items from the right; a second row above.
    // Ten troop types fill the bottom row, so the items stand in the row above it.
    Vec2 at = item ? Vec2(61.0f - 114.0f * n, 53 + 114) : Vec2(114.0f * n - 61.0f, 53);
    if (item && n >= 5) at += Vec2(456, 114);
    if (!item && n > 10) at += Vec2(-456, 114);
    const ui::Anchor anchor = item ? ui::Anchor::BottomRight : ui::Anchor::BottomLeft;
    GameObject* button = ui::MakePanel(parent, item ? "Item" : "Unit",
                                       ui::At(anchor, at - Vec2(item ? -50 : 50, 50), {104, 104}),
                                       Color(1, 1, 1, 0), 14)
                             ->gameObject();
    Image* bg = ui::MakePanel(button, "Background", ui::Fill(4), ui::theme::kPanelLight, 12);
    ui::MakeImage(bg->gameObject(), "Icon", static_cast<const Sprite*>(nullptr),
                  ui::Fill(10, 8, 10, 22));
    Image* cool =
        ui::MakePanel(bg->gameObject(), "CoolTime", ui::Fill(0), Color(0, 0, 0, 0.55f), 12);
    cool->type = ImageType::Filled;
    cool->setFillAmount(0);
    ui::MakeText(bg->gameObject(), "Text", "", 18,
                 ui::At(ui::Anchor::StretchBottom, {0, 2}, {0, 22}));
    Button* b = button->AddComponent<Button>();
    (void)b;
    return button;
}

void SceneBattle::AddButtonUnit(int ID, int Count) {
    GameObject* go =
        MakeButtonObject(trRootButtonUnit.get(), static_cast<int>(Units.size()) + 1, false);
    const int index = static_cast<int>(Units.size());
    if (go)
        if (Button* b = go->GetComponent<Button>())
            b->onClick.AddListener([this, index] { Input(BattleInput::Kind::SelectUnit, index); });
    Units.push_back(std::make_shared<BattleUnit>(ID, go, Count));
}

void SceneBattle::AddButtonItem(int ID, bool UseCooltime) {
    GameObject* go =
        MakeButtonObject(trRootButtonItem.get(), static_cast<int>(Items.size()) + 1, true);
    const int index = static_cast<int>(Items.size());
    if (go)
        if (Button* b = go->GetComponent<Button>())
            b->onClick.AddListener([this, index] { Input(BattleInput::Kind::SelectItem, index); });
    Items.push_back(std::make_shared<BattleItem>(ID, go, UseCooltime));
}

// --- choosing and dropping -------------------------------------------------------------------

int SceneBattle::TroopsLeft() const {
    int left = 0;
    for (const auto& u : Units) left += std::max(u->Count, 0);
    return left;
}

void SceneBattle::SelectFirstUnit() {
    for (int i = 0; i < static_cast<int>(Units.size()) && i < 10; ++i)
        if (Units[static_cast<std::size_t>(i)]->Count > 0) {
            OnButtonUnit(i);
            return;
        }
    UnitSelected = -1;
}

void SceneBattle::OnButtonUnit(int id) {
    ItemSelected = -1;
    if (BBSelected && BBSelected->selected()) BBSelected->SelectToggle();
    BBSelected = nullptr;
    if (id < 0 || id >= static_cast<int>(Units.size())) {
        UnitSelected = -1;
        return;
    }
    if (Units[static_cast<std::size_t>(id)]->Count <= 0) return;
    UnitSelected = id;
    BBSelected = Units[static_cast<std::size_t>(id)].get();
    BBSelected->SelectToggle();
}

void SceneBattle::OnButtonItem(int id) {
    audioManager::play("uiClick");
    UnitSelected = -1;
    if (BBSelected && BBSelected->selected()) BBSelected->SelectToggle();
    BBSelected = nullptr;
    ItemSelected = id;
    if (id < 0 || id >= static_cast<int>(Items.size())) {
        ItemSelected = -1;
        return;
    }
    BBSelected = Items[static_cast<std::size_t>(id)].get();
    BBSelected->SelectToggle();
}

bool SceneBattle::DeployBlocked(Vec3 point) const {
    const BEGround* g = Ground();
    if (!g) return false;
    // Each building keeps the tiles around it clear: its footprint and one tile on every side.
    for (Building* b : g->AllBuildings()) {
        if (!b || !b->goattack || !b->bt || b->bt->Category == TargetType::Deco) continue;
        const Vec3 c = b->transform().position();
        const float hx = b->tileSize.x * 0.5f + 1, hz = b->tileSize.y * 0.5f + 1;
        if (std::abs(point.x - c.x) < hx && std::abs(point.z - c.z) < hz) return true;
    }
    return false;
}

void SceneBattle::EnemyAdd() {
    if (GameEnd || timeStart >= 30 || UnitSelected < 0 ||
        UnitSelected >= static_cast<int>(Units.size()))
        return;
    if (DeployBlocked(vPosClicked)) {
        alert::showalert(Localisation::GetString("alarm_cant_deploy_units"));
        return;
    }
    BattleUnit& button = *Units[static_cast<std::size_t>(UnitSelected)];
    if (button.Commit()) {
        audioManager::play("landing1");
        const Vec3 at = vPosClicked + Vec3(BattleRandom::rules.Range(-0.1f, 0.1f), 0,
                                           BattleRandom::rules.Range(-0.1f, 0.1f));
        if (BEUnitManager* units = BEUnitManager::instance) {
            BEUnit* unit = units->Add(UnitSelected, button.ID, 1, at, Quat(1, 0, 0, 0));
            if (unit && unit->eMovType == MovType::Ground) audioManager::play("landing2");
        }
        if (!InGame) GameStart();
    }
    if (button.Count <= 0) {
        if (BBSelected && BBSelected->selected()) BBSelected->SelectToggle();
        BBSelected = nullptr;
        UnitSelected = -1;
        SelectFirstUnit();
    }
}

void SceneBattle::UseItemAt(Vec3 point) {
    if (GameEnd || ItemSelected < 0 || ItemSelected >= static_cast<int>(Items.size())) return;
    BattleItem& item = *Items[static_cast<std::size_t>(ItemSelected)];
    if (!item.Use()) return;
    if (item.ID == 1) {
        SmallMissleFire(point, 3, 12, 0);
        GameStart();
    } else {
        MissleFire(point, prefMissle);
    }
}

// --- gestures --------------------------------------------------------------------------------

void SceneBattle::PointAt(Ray ray) {
    lastray = ray;
    // The ground plane through the origin. The battle's own point (vPosClicked) moves only on
    // its steps, with the input that carries this one there.
    if (std::abs(ray.direction.y) > 1e-6f) {
        const float t = -ray.origin.y / ray.direction.y;
        const Vec3 p = ray.origin + ray.direction * t;
        if (t > 0 && std::isfinite(p.x) && std::isfinite(p.z)) touchPoint_ = p;
    }
}

void SceneBattle::OnTouchDown(Ray ray) {
    PointAt(ray);
}

void SceneBattle::OnDrag(Ray ray) {
    PointAt(ray);
    // Continuous dropping follows the finger.
    if (holding_) Input(BattleInput::Kind::Point);
}

void SceneBattle::OnTouch(Ray ray) {
    PointAt(ray);
    if (UnitSelected != -1 && !CommitEnabled) Input(BattleInput::Kind::Drop);
    if (ItemSelected != -1) Input(BattleInput::Kind::Item);
}

void SceneBattle::OnLongPress(Ray ray) {
    PointAt(ray);
    // Someone watching a replay holds nothing (and must not freeze the camera).
    if (replay || UnitSelected == -1 || CommitEnabled || holding_) return;
    holding_ = true;
    Input(BattleInput::Kind::HoldStart);
    if (BECameraRTS* cam = BECameraRTS::instance) {
        cam->camPanningUse = false;
        cam->InertiaUse = false;
    }
}

void SceneBattle::OnTouchUp(Ray ray) {
    PointAt(ray);
    // The hold ends with the finger, even when its start waits for the next step.
    if (!holding_) return;
    holding_ = false;
    Input(BattleInput::Kind::HoldEnd);
    if (BECameraRTS* cam = BECameraRTS::instance) {
        cam->camPanningUse = true;
        cam->InertiaUse = true;
    }
}

void SceneBattle::OnDragStart(Ray) {}
void SceneBattle::OnDragEnd(Ray) {}
void SceneBattle::OnMouseWheel(float) {}

// --- inputs on the battle's steps ------------------------------------------------------------

void SceneBattle::Input(BattleInput::Kind kind, int index) {
    if (replay) return;  // a replay plays its own
    pendingInputs_.push_back({kind, index, touchPoint_, 0});
}

void SceneBattle::ApplyInput(const BattleInput& in) {
    vPosClicked = in.point;
    switch (in.kind) {
        case BattleInput::Kind::SelectUnit:
            OnButtonUnit(in.index);
            break;
        case BattleInput::Kind::SelectItem:
            OnButtonItem(in.index);
            break;
        case BattleInput::Kind::Point:
            break;
        case BattleInput::Kind::Drop:
            EnemyAdd();
            break;
        case BattleInput::Kind::Item:
            UseItemAt(in.point);
            break;
        case BattleInput::Kind::HoldStart:
            if (UnitSelected != -1 && !CommitEnabled) {
                CommitEnabled = true;
                CommitAge = CommitPeriod;  // the first troop drops on this step
            }
            break;
        case BattleInput::Kind::HoldEnd:
            CommitEnabled = false;
            break;
        case BattleInput::Kind::Retreat:
            if (in.index == 1 && isattacker) prefs::vorgan_attack_skipped.Set(1);  // a skip
            GameEndProcess();
            break;
    }
}

void SceneBattle::StepControls(float dt) {
    if (replay) {
        while (replayNext_ < replay->inputs.size() && replay->inputs[replayNext_].step <= steps)
            pendingInputs_.push_back(replay->inputs[replayNext_++]);
    }
    std::vector<BattleInput> inputs;
    inputs.swap(pendingInputs_);
    for (BattleInput& in : inputs) {
        in.step = steps;
        recordedInputs.push_back(in);
        ApplyInput(in);
    }
    for (auto& u : Units) u->Update(dt);
    for (auto& i : Items) i->Update(dt);
    if (CommitEnabled && !GameEnd) {
        CommitAge += dt;
        while (CommitAge >= CommitPeriod && CommitEnabled) {
            CommitAge -= CommitPeriod;
            EnemyAdd();
        }
    }
    if (BEGround* g = Ground()) g->setAllAttackGrid(UnitSelected != -1);
}

bool SceneBattle::AttackerExhausted() const {
    const BEUnitManager* units = BEUnitManager::instance;
    if (units && units->GetLiveUnitCount() > 0) return false;
    if (isattacker) {
        // Raiders come one at a time: none alive between two of them is not the end.
        const aiattacker* raiders = aiattacker::instance;
        return !raiders || (raiders->sent > 0 && !raiders->running());
    }
    return TroopsLeft() == 0;
}

// --- retreat ---------------------------------------------------------------------------------

void SceneBattle::OnButtonRetreat() {
    audioManager::play("uiClick");
    if (GameEnd) return;
    if (!InGame || replay) {  // leaving a replay ends nothing
        loadscene::LoadWithFade("Town");
        return;
    }
    // A running raid is watched or skipped; ending it here would score the town as it stands.
    if (isattacker) return;
    if (ButtonRetreatState == 0) {
        ButtonRetreatState = 1;
        if (Text* t = textButtonRetreat.get())
            t->setText(Localisation::GetString("battle_retreat_confirm"));
        return;
    }
    Input(BattleInput::Kind::Retreat);
}

// --- the record while it runs, the stars, the end --------------------------------------------

BattleTally SceneBattle::Tally() const {
    BattleTally t;
    t.raid = isattacker;
    t.skipped = isattacker && prefs::vorgan_attack_skipped.Get() == 1;
    t.stake = Stake(TownLevel());
    t.buildingsFirst = firstBuildingCount;
    t.buildingsLeft = static_cast<int>(Buildings.size());
    t.townHallDestroyed = isTownDestroyed;
    t.plunderGold = std::floor(PlunderGold.Target());
    t.plunderElixir = std::floor(PlunderElixir.Target());
    t.skipGold = prefs::vorgan_attack_Gold.Get();
    t.skipElixir = prefs::vorgan_attack_Elixir.Get();
    const BEUnitManager* units = BEUnitManager::instance;
    for (std::size_t i = 0; i < Units.size(); ++i) {
        const BattleUnit& u = *Units[i];
        const std::size_t type = static_cast<std::size_t>(std::max(u.ID, 0));
        if (t.brought.size() <= type) {
            t.brought.resize(type + 1, 0);
            t.alive.resize(type + 1, 0);
            t.notDropped.resize(type + 1, 0);
        }
        t.brought[type] += u.CountMax;
        t.notDropped[type] += std::max(u.Count, 0);
        if (units && i < units->UnitGroups.size())
            for (const auto& r : units->UnitGroups[i])
                if (r) ++t.alive[type];
    }
    return t;
}

void SceneBattle::saveBattle() {
    if (GameEnd || !writeResult) return;
    if (isattacker) prefs::aiattacked.Set(1);
    BattleHandOver::WriteRecord(
        BattleHandOver::Running(Tally(), InGame, Gold.Target(), Elixir.Target(), battleId));
}

void SceneBattle::setStars() {
    const BattleSnapshot s = GameEnd ? snapshot : ScoreBattle(Tally());
    if (Text* t = textStars.get())
        t->setText(std::to_string(s.percent) + "% " + Localisation::GetString("battle_damage"));
    if (GameObject* stars = goStars.get())
        for (int i = 0; i < stars->childCount() && i < 3; ++i)
            stars->child(i)->SetActive(i < s.stars);
}

void SceneBattle::EndAndHandOver() {
    CancelInvoke();
    CommitEnabled = false;
    snapshot = ScoreBattle(Tally());
    GameWin = snapshot.win;
    setStars();
    if (snapshot.skipped) {
        Log::Info("Skipped Battle");
        prefs::vorgan_attack_Medal.Set(snapshot.medals);
    }
    outcome.stars = snapshot.stars;
    outcome.percent = snapshot.percent;
    outcome.medals = snapshot.medals;
    outcome.gold = static_cast<long long>(std::floor(snapshot.plunderGold));
    outcome.elixir = static_cast<long long>(std::floor(snapshot.plunderElixir));
    outcome.steps = steps;
    outcome.stateHash = BattleStateHash(*this);
    // A skip gives up the whole loot on offer, whatever the raiders had taken: the counters say
    // so, as the result does. After the hash, which is the field's state, not the skip's price.
    if (snapshot.skipped) {
        for (auto [left, taken, lost] :
             {std::tuple{&Gold, &PlunderGold, snapshot.plunderGold},
              std::tuple{&Elixir, &PlunderElixir, snapshot.plunderElixir}}) {
            left->ChangeTo(left->Target() - (lost - taken->Target()));
            taken->ChangeTo(lost);
        }
    }
    // The field fights on a moment behind the result; the loot counters stop where it counts.
    for (BENumber* n : {&Gold, &Elixir, &PlunderGold, &PlunderElixir}) n->AddUIText(nullptr);
    if (GameObject* g = goButtonRetreat.get()) g->SetActive(false);
    if (Text* t = textInfo.get()) t->setText("");
    if (Text* t = textTime.get()) t->setText("");
    if (replay && replay->outcome && !(*replay->outcome == outcome))
        Log::Warning("SceneBattle: the replay ended otherwise than the battle (" +
                     outcome.Describe() + " instead of " + replay->outcome->Describe() + ")");
    if (writeResult) {
        KeepRecord();
        if (!snapshot.raid && snapshot.gemBonus > 0 && ui::TutorialReached(12)) {
            prefs::AddGem.Set(snapshot.gemBonus);
        }
        handOver = BattleHandOver::Finish(BattleResult::Final(snapshot, battleId),
                                          Files::DocumentsFolder(), configFilename, UseEncryption,
                                          SceneTown::FileLimits(Ground()));
    }
    Invoke([this] { ShowResult(); }, 1);
}

void SceneBattle::ShowResult() {
    // The end's tune, not the battle's loop playing on under it.
    audioManager::stop("musicBattle");
    audioManager::play(GameWin ? "musicVictory" : "musicDefeat", 1);
    if (!UIDialogBattleResult::instance) return;  // headless: no result to hold the field for
    UIDialogBattleResult::Show(GameWin, snapshot.stars);
    // The field all but stops behind the result; its button sets the time back.
    Invoke([] { Time::setTimeScale(0.01f); }, 0.5f);
}

}  // namespace hw

namespace hw {

void SceneBattle::KeepRecord() {
    record.inputs = recordedInputs;
    record.outcome = outcome;
    BattleReplay::lastWritten = record.Write(Files::DocumentsFolder());
}

bool SceneBattle::ReplayLast() {
    std::string error;
    bool otherDefinitions = false;
    std::unique_ptr<BattleReplay> r;
    if (BattleReplay::lastWritten.empty())
        error = "no battle was kept to replay";
    else
        r = BattleReplay::Read(BattleReplay::lastWritten, error, &otherDefinitions);
    if (!r) {
        Log::Warning("SceneBattle: " + error);
        alert::showalert(Localisation::GetString(otherDefinitions ? "replay_other_version"
                                                                  : "replay_unreadable"));
        return false;
    }
    BattleReplay::SetPending(std::move(r));
    loadscene::LoadWithFade("Battle");
    return true;
}

}  // namespace hw
