#include "battle/SceneBattle.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "battle/BEBullet.h"
#include "battle/BEUnitManager.h"
#include "battle/BattleRandom.h"
#include "battle/BattleTown.h"
#include "definitions/BuildingType.h"
#include "definitions/PayDef.h"
#include "definitions/PrefKeys.h"
#include "definitions/TBDatabase.h"
#include "flow/audioManager.h"
#include "flow/loadscene.h"
#include "grid/BEGround.h"
#include "localisation/Localisation.h"
#include "opponents/aiattacker.h"
#include "platform/core/BEObjectPool.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/io/Files.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Text.h"
#include "town/Building.h"
#include "town/SceneTown.h"
#include "town/TownSave.h"

namespace hw {

SceneBattle* SceneBattle::instance = nullptr;

namespace {
constexpr double kLootMax = 100000000;
constexpr int kStakes[] = {6, 12, 21, 33, 48, 60};

template <class T>
T* FindOn(const char* path) {
    GameObject* go = GameObject::Find(path);
    return go ? go->GetComponent<T>() : nullptr;
}

double Value(const pugi::xml_node& e) {
    auto v = townfile::ParseNumber(e.attribute("value").value());
    return v && std::isfinite(*v) ? *v : 0;
}

int Whole(const pugi::xml_node& e, const char* name) {
    auto v = townfile::ParseWhole(e.attribute(name).value());
    return v && *v >= INT_MIN && *v <= INT_MAX ? static_cast<int>(*v) : 0;
}
}  // namespace

BEGround* SceneBattle::Ground() const {
    return ground ? ground : BEGround::instance;
}

int SceneBattle::TownLevel() {
    if (instance && instance->replay) return std::clamp(instance->replay->townLevel, 1, 6);
    return std::clamp(prefs::townlevel.Get(), 1, 6);
}

int SceneBattle::Stake(int townLevel) {
    return kStakes[std::clamp(townLevel, 1, 6) - 1];
}

int SceneBattle::cucRealEmtiyaz() const {
    return Stake(TownLevel());
}

void SceneBattle::Awake() {
    SetInstance(instance, this);
    Init(SceneType::Battle);
    BattleRandom::Seed(seed);
    // Troops walk a tenth of their own width in a step: no sweeps needed.
    if (PhysicsWorld* world = PhysicsWorld::current()) world->continuous = false;
    BindCounters();
}

void SceneBattle::BindCounters() {
    Gold.Init(IncType::VALUE, 0, kLootMax, 0);
    Elixir.Init(IncType::VALUE, 0, kLootMax, 0);
    PlunderGold.Init(IncType::VALUE, 0, kLootMax, 0.01);
    PlunderElixir.Init(IncType::VALUE, 0, kLootMax, 0.01);
    Gold.AddUIText(FindOn<Text>("PanelOverlay/LootAvailable/LabelGold"));
    Elixir.AddUIText(FindOn<Text>("PanelOverlay/LootAvailable/LabelElixir"));
    PlunderGold.AddUIText(FindOn<Text>("PanelOverlay/LootGained/LabelGold"));
    PlunderElixir.AddUIText(FindOn<Text>("PanelOverlay/LootGained/LabelElixir"));
    // The defender's storages hold these while the battle runs.
    if (PayDef* pd = TBDatabase::GetPayDef(0)) pd->Number = &Gold;
    if (PayDef* pd = TBDatabase::GetPayDef(1)) pd->Number = &Elixir;
}

void SceneBattle::OnDestroy() {
    if (PhysicsWorld* world = PhysicsWorld::current()) world->continuous = true;
    for (int i = 0; i < 2; ++i)
        if (TBDatabase::instance)
            if (PayDef* pd = TBDatabase::GetPayDef(i))
                if (pd->Number == (i == 0 ? &Gold : &Elixir)) pd->Number = nullptr;
}

void SceneBattle::Start() {
    Time::setTimeScale(1);
    if (writeResult) BattleReplay::lastWritten.clear();  // this battle is the one to replay next
    record.seed = seed;
    record.townLevel = TownLevel();
    record.definitions = BattleReplay::DefinitionsHash();
    if (replay ? !replay->raid : prefs::aitype.Get() != 0) {
        // An attack: the generated town, then the common set-up.
        StartAttack();
        return;
    }
    isattacker = true;
    record.raid = true;
    timeStart = 3;
    ShowReplayControls();
    // The raiders: difficulty from the town-hall level, a little lower at random.
    const int level = TownLevel();
    const int k = BattleRandom::rules.Range(-1, 1);
    const float hardness = std::clamp(
        std::clamp(static_cast<float>(level) / 6.0f, 0.1f, 0.9f) + static_cast<float>(k) / 10.0f,
        0.1f, 0.9f);
    if (aiattacker* raiders = aiattacker::instance) {
        raiders->THLevel = level;
        raiders->hardness = hardness;
    }
    myStart();
}

void SceneBattle::myStart() {
    if (GameObject* g = goLootAvailable.get()) g->SetActive(false);
    if (GameObject* g = goLootGained.get()) g->SetActive(false);
    Load();
    if (noTown && homeWithoutTown) {
        // Nothing is set up, so nothing of this battle is kept or written.
        loadscene::LoadWithFade("Town");
        return;
    }
    if (BEGround* g = Ground()) g->CapacityCheck();
    ShowOffer();
    firstBuildingCount = static_cast<int>(Buildings.size());
    SetUpControls();
    prefs::vorgan_attack_Gold.Set(static_cast<int>(Gold.Target()));
    prefs::vorgan_attack_Elixir.Set(static_cast<int>(Elixir.Target()));
    if (aiattacker* raiders = aiattacker::instance)
        if (isattacker) raiders->Begin();
}

void SceneBattle::Load() {
    if (!isattacker) {
        // The attack's town comes from the generator, and is placed once.
        if (incomexml) PlaceDefender(incomexml->child("Map"));
        incomexml.reset();
        return;
    }
    if (replay) {
        // The town as it stood when the battle was recorded, not as it stands now.
        if (replay->town) PlaceDefender(replay->town->child("Map"));
        return;
    }
    townfile::ReadOutcome outcome = townfile::ReadBest(
        Files::DocumentsFolder(), configFilename, UseEncryption, SceneTown::FileLimits(Ground()));
    if (!outcome.town) {
        Log::Warning("SceneBattle::Load: there is no town to raid");
        noTown = true;
        return;
    }
    PlaceDefender(outcome.town->root);
}

void SceneBattle::PlaceDefender(const pugi::xml_node& root) {
    auto kept = std::make_shared<pugi::xml_document>();
    kept->append_copy(root).set_name("Map");
    record.town = kept;
    BEGround* g = Ground();
    InLoading = true;
    for (pugi::xml_node e : root.children()) {
        if (e.type() != pugi::node_element) continue;
        const std::string name = e.name();
        if (name == "ConfigVersion") {
            ConfigVersion = Whole(e, "value");
        } else if (name == "Gold" || name == "Elixir") {
            // The raiders can take at most a fifth of the stock.
            const double v = Value(e) * (isattacker ? 0.2 : 1.0);
            (name == "Gold" ? Gold : Elixir).ChangeTo(v);
        } else if (name == "Building" && g) {
            const int type = Whole(e, "Type"), level = Whole(e, "Level");
            if (level <= 0) continue;
            Building* b = g->BuildingAdd(type, level);
            if (!b) continue;
            b->Load(e);
            // Load leaves out a building it finds no room for; it must not count as standing.
            if (!IsAlive(b->gameObject())) {
                ++buildingsNotPlaced;
                continue;
            }
            battletown::Prepare(*b);
            if (!b->bt || b->bt->IsTarget()) Buildings.push_back(b);
            if (type == 0)
                if (Text* t = textEnemyLevel.get()) t->setText(std::to_string(level));
        }
    }
    InLoading = false;
}

void SceneBattle::GameStart() {
    if (InGame) return;
    InGame = true;
    if (!isattacker && writeResult) prefs::heattacked.Set(1);  // the next raid comes sooner
    if (GameObject* g = nextGameButton.get()) g->SetActive(false);
    // The way out before a raid begins; once it runs it is watched or skipped. A replay can
    // always be left.
    if (isattacker && !replay)
        if (GameObject* g = goButtonRetreat.get()) g->SetActive(false);
    if (replay)
        ShowReplayControls();
    else if (Text* t = textInfo.get())
        t->setText(Localisation::GetString("battle_end_time"));
    if (GameObject* g = goReward.get()) g->SetActive(false);
    if (GameObject* g = goLootAvailable.get()) g->SetActive(true);
    if (GameObject* g = goLootGained.get()) g->SetActive(true);
}

void SceneBattle::FixedUpdate() {
    Tick(Time::deltaTime());
}

void SceneBattle::Tick(float dt) {
    ++steps;
    StepControls(dt);
    for (std::size_t i = 0; i < pendingMissiles_.size();) {
        if (pendingMissiles_[i].atStep <= steps) {
            const Vec3 at = pendingMissiles_[i].target;
            pendingMissiles_.erase(pendingMissiles_.begin() + static_cast<std::ptrdiff_t>(i));
            MissleFire(at, prefSmallMissle);
        } else {
            ++i;
        }
    }
    if (GameEnd) return;
    if (InGame) {
        timeEnd -= dt;
        if (timeEnd < 0) {
            GameEndProcess();
            return;
        }
        if (AttackerExhausted()) GameEndProcess();
    } else {
        timeStart -= dt;
        if (timeStart < 0) GameStart();
    }
}

void SceneBattle::LeaveToTown() {
    audioManager::play("uiClick");
    loadscene::LoadWithFade("Town");
}

void SceneBattle::Update() {
    SceneBase::Update();
    if (Input::backKeyDown()) {
        Input::ConsumeBackKey();
        LeaveToTown();
    }
    ++UpdateCount;
    // The clock goes with its caption once the battle has ended.
    if (Text* t = textTime.get(); t && !GameEnd)
        t->setText(BENumber::SecToString(static_cast<std::int64_t>(InGame ? timeEnd : timeStart)));
}

void SceneBattle::BuildingDestroyed(Building* script) {
    auto it = std::find_if(Buildings.begin(), Buildings.end(),
                           [&](const Ref<Building>& r) { return r.get() == script; });
    if (it == Buildings.end()) return;
    if (script->Type == 0) isTownDestroyed = true;
    Buildings.erase(it);
    if (InGame && !GameEnd && Buildings.empty()) GameEndProcess();
}

void SceneBattle::MoveLoot(int type, float amount) {
    BENumber& left = type == 0 ? Gold : Elixir;
    BENumber& taken = type == 0 ? PlunderGold : PlunderElixir;
    left.ChangeTo(left.Target() - amount);
    taken.ChangeTo(taken.Target() + amount);
}

bool SceneBattle::EnergyDelta(int value) {
    const int a = Energy + value;
    if (value < 0 && a < 0) return false;
    Energy = a;
    if (Text* t = textEnergy.get())
        t->setText(Localisation::GetStringWithValues("battle_energy", Energy));
    return true;
}

void SceneBattle::MissleFire(Vec3 target, const std::string& prefab) {
    const GameObject* tmpl = Resources::Load(prefab);
    if (!tmpl) return;
    const Vec3 from = target + 32.0f * Vec3(1, 1, -1);
    GameObject* go =
        BEObjectPool::Get().Spawn(tmpl, from, math::LookRotation(glm::normalize(target - from)));
    if (BEBullet* b = go ? go->GetComponent<BEBullet>() : nullptr) {
        b->EnemyTag = "Building";
        b->Init(nullptr);
    }
}

void SceneBattle::SmallMissleFire(Vec3 target, float RandomRange, int Count, float fDelay) {
    std::int64_t at =
        steps + (fDelay > 0.0001f ? static_cast<std::int64_t>(fDelay / kStep + 0.5f) : 0);
    for (int i = 0; i < Count; ++i) {
        const Vec3 spot = target + Vec3(BattleRandom::rules.Range(-RandomRange, RandomRange), 0,
                                        BattleRandom::rules.Range(-RandomRange, RandomRange));
        pendingMissiles_.push_back({at, spot});
        at += 10;  // 0.2 s
    }
}

float SceneBattle::Destruction() const {
    if (firstBuildingCount <= 0) return 0;
    return 1.0f - static_cast<float>(Buildings.size()) / static_cast<float>(firstBuildingCount);
}

int SceneBattle::cucStar() const {
    const float d = Destruction();
    if (d >= 1) return 3;
    if (isTownDestroyed) return d >= 0.5f ? 2 : 1;
    return d >= 0.5f ? 1 : 0;
}

int SceneBattle::getStar() const {
    if (isattacker && prefs::vorgan_attack_skipped.Get() == 1) return 0;
    return isattacker ? 3 - cucStar() : cucStar();
}

void SceneBattle::GameEndProcess() {
    if (!InGame || GameEnd) return;
    GameEnd = true;
    const int stars = getStar();
    GameWin = stars > 0 && (stars != 1 || !isattacker);
    EndAndHandOver();
}

}  // namespace hw
