#include "town/Building.h"

#include <climits>
#include <cmath>

#include "definitions/ArmyType.h"
#include "definitions/BuildingType.h"
#include "definitions/TBDatabase.h"
#include "grid/BEGround.h"
#include "grid/BEWorkerManager.h"
#include "localisation/Localisation.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/io/Culture.h"
#include "platform/physics/BoxCollider.h"
#include "town/BuildingLook.h"
#include "town/SceneBase.h"
#include "town/SceneTown.h"
#include "town/TownSave.h"

namespace hw {

std::function<float(const GameObject& model)> Building::TurretRange;

namespace {

int Trunc(float v) {
    return static_cast<int>(v);
}

void SetActive(const Ref<GameObject>& go, bool active) {
    if (GameObject* g = go.get()) g->SetActive(active);
}

float PingPong(float t, float length) {
    float m = std::fmod(t, 2 * length);
    return m > length ? 2 * length - m : m;
}

SceneType CurrentScene() {
    return BEGround::scene ? BEGround::scene->sceneType : SceneType::None;
}

// Attribute readers for an element already checked by the town file reader; anything else
// (a map written by hand) keeps the default and is logged.
double ReadNumber(const pugi::xml_node& e, const char* name, double fallback) {
    pugi::xml_attribute a = e.attribute(name);
    if (!a) return fallback;
    auto v = townfile::ParseNumber(a.value());
    if (!v || !std::isfinite(*v)) {
        Log::Warning(std::string("Building::Load: ") + name + " '" + a.value() + "' ignored");
        return fallback;
    }
    return *v;
}

int ReadInt(const pugi::xml_node& e, const char* name, int fallback) {
    pugi::xml_attribute a = e.attribute(name);
    if (!a) return fallback;
    auto v = townfile::ParseWhole(a.value());
    if (!v || *v < INT_MIN || *v > INT_MAX) {
        Log::Warning(std::string("Building::Load: ") + name + " '" + a.value() + "' ignored");
        return fallback;
    }
    return static_cast<int>(*v);
}

bool ReadBool(const pugi::xml_node& e, const char* name, bool fallback) {
    pugi::xml_attribute a = e.attribute(name);
    bool v = fallback;
    if (a && !townfile::ParseBool(a.value(), v)) return fallback;
    return v;
}

}  // namespace

// --- training queue entries --------------------------------------------------------------

GenQueItem::GenQueItem(Building* _building, int _unitID, int _Count)
    : building(_building), unitID(_unitID), at(TBDatabase::GetArmyType(_unitID)), Count(_Count) {
    timeLeft = at ? static_cast<float>(at->TrainingTime) : 0;
    if (building && at) building->UnitGenHousingSpaceTotal += Count * at->HousingSpace;
}

void GenQueItem::CountDelta(int delta) {
    Count += delta;
    if (building && at) building->UnitGenHousingSpaceTotal += delta * at->HousingSpace;
}

float GenQueItem::GetTimeLeftTotal() const {
    if (Count == 0) return 0;
    return timeLeft + static_cast<float>(at ? at->TrainingTime : 0) * static_cast<float>(Count - 1);
}

// --- life cycle ----------------------------------------------------------------------------

void Building::Configure(const Fields& fields) {
    fields.Get("prefUIInfo", prefUIInfo);
    fields.Get("prefUICollect", prefUICollect);
}

void Building::Awake() {
    FindParts();
    Units.assign(static_cast<std::size_t>(std::max(0, TBDatabase::GetArmyTypeCount())), 0);
    // Update only runs the town's jobs and looks; a battle's buildings are many.
    if (CurrentScene() == SceneType::Battle) LeavePhase(FramePhase::Update);
}

void Building::FindParts() {
    GameObject* go = gameObject();
    goGrid = go->FindChild("Grid");
    goArea = go->FindChild("Area");
    goArrowRoot = go->FindChild("Arrows");
    goArrowXMinus = go->FindChild("Arrows/XMinus");
    goArrowXPlus = go->FindChild("Arrows/XPlus");
    goArrowZMinus = go->FindChild("Arrows/ZMinus");
    goArrowZPlus = go->FindChild("Arrows/ZPlus");
    goRangeIn = go->FindChild("RangeIn");
    goRangeOut = go->FindChild("RangeOut");
    goRuins = go->FindChild("Ruins");
    goattack = go->FindChild("Attack");
}

void Building::Init(int type, int level) {
    // 1. Type and level; the old model goes at once so searches below only see the new one.
    Type = type;
    Level = level;
    for (Ref<GameObject>* old : {&goCenter, &goXInc, &goZInc}) {
        if (GameObject* g = old->get()) {
            g->SetActive(false);
            GameObject::Destroy(g);
        }
        old->reset();
    }

    // 2. The model.
    bt = TBDatabase::GetBuildingType(type);
    if (!bt) {
        Log::Error("Building::Init: there is no building type " + std::to_string(type));
        return;
    }
    const int n = (type == kArmyCamp) ? (level == 0 ? 1 : level) : 1;
    const std::string path = "Prefabs/Building/" + bt->Name + "_" + std::to_string(n);
    const Quat modelTurn = math::Euler(0, -90, 0);
    const GameObject* templates[3] = {};  // of the model and the wall connectors
    auto place = [&](const std::string& p, const GameObject*& tmpl) -> GameObject* {
        tmpl = Resources::Load(p);
        if (!tmpl) return nullptr;
        GameObject* g = GameObject::Instantiate(tmpl, gameObject());
        g->transform().setLocalPosition(Vec3(0));
        g->transform().setLocalRotation(modelTurn);
        return g;
    };
    goCenter = place(path, templates[0]);
    centerTemplate_ = templates[0];
    centerTemplateGeneration_ = Resources::generation();
    ++BEGround::buildingsVersion;
    if (!goCenter) Log::Error("Building::Init: the model " + path + " is missing");

    // 3. Wall connectors.
    if (type == kWall) {
        goXInc = place(path + "Side", templates[1]);
        goZInc = place(path + "Side2", templates[2]);
    }

    // 4. Footprint, markers and arrows.
    tileSize = Vec2(static_cast<float>(bt->TileX), static_cast<float>(bt->TileZ));
    const float tx = tileSize.x, tz = tileSize.y;
    if (goGrid) goGrid->transform().setLocalScale(Vec3(tx, 1, tz));
    if (goattack) goattack->transform().setLocalScale(Vec3(tx + 2, 1, tz + 2));
    if (goArrowXMinus)
        goArrowXMinus->transform().setLocalPosition(Vec3(-(0.5f * tx + 0.4f), 0.01f, 0));
    if (goArrowXPlus) goArrowXPlus->transform().setLocalPosition(Vec3(0.5f * tx + 0.4f, 0.01f, 0));
    if (goArrowZMinus)
        goArrowZMinus->transform().setLocalPosition(Vec3(0, 0.01f, -(0.5f * tz + 0.4f)));
    if (goArrowZPlus) goArrowZPlus->transform().setLocalPosition(Vec3(0, 0.01f, 0.5f * tz + 0.4f));

    // 5. By category.
    if (bt->Category == TargetType::Deco || bt->Category == TargetType::Wall) {
        SetActive(goArea, false);
        SetActive(goArrowRoot, false);
    } else if (bt->Category == TargetType::Tower) {
        if (goArea) goArea->transform().setLocalScale(Vec3(0.6f));
    }

    // 6. Label.
    ApplyLabel();

    // 7. Rings and ruins.
    SetActive(goRangeIn, false);
    SetActive(goRangeOut, false);
    SetActive(goRuins, false);
    if (goRuins) {
        goRuins->transform().setLocalScale(Vec3(0.9f * tz, 1, 0.9f * tz));
        goRuins->transform().setLocalEulerAngles(
            Vec3(0, static_cast<float>(Random::Range(0, 360)), 0));
    }

    // 8. Where it stands.
    tilePosOld = tilePos;
    CheckLandable();
    CheckNeighbor();

    // 9. Level records and job lengths.
    def = bt->GetDefine(Level);
    defNext = bt->GetDefine(Level + 1);
    defLast = bt->GetDefLast();
    UpgradeTimeTotal = defNext ? static_cast<float>(defNext->BuildTime) : 0;
    RemoveTimeTotal = def ? static_cast<float>(def->BuildTime) : 0;

    // 10.
    Select(false);

    // 11. Construction marker.
    construction = GetChildWithTag(goCenter.get(), "construction");
    SetActive(construction, false);

    // 12. Scenery shows one of its variants and has no deployment marker.
    if (type == kScenery) {
        SetActive(goattack, false);
        goattack.reset();
        stufChild = Random::Range(0, kSceneryVariants);
        activestuf();
    }

    // 13. Level markers.
    if (GameObject* ups = GetChildWithTag(goCenter.get(), "ups"))
        for (int i = 0; i < ups->childCount(); ++i) ups->child(i)->SetActive(i < level);

    FitLabel();

    // 14.
    defLayer = goCenter ? goCenter->layer() : 0;
    // A building read from the town file takes the layers its first Update (later in this
    // frame, before anything is drawn) would give it now, while its model is fresh in memory:
    // by then the whole town has been made and the walk would read it all back from far away.
    // A copy of a model drawn in the game layer has them already.
    if (BEGround::scene && BEGround::scene->InLoading && CurrentScene() == SceneType::Town) {
        bool asMade = look::StandsIn(templates[0], "game");
        if (goXInc && goZInc)
            asMade = asMade && look::StandsIn(templates[1], "game") &&
                     look::StandsIn(templates[2], "game");
        if (asMade)
            lastLayer = defLayer;
        else
            setlayers(defLayer, "game");
    }

    // 15. A wall's tap box is the post, not the whole tile.
    if (type == kWall && CurrentScene() == SceneType::Town && goCenter)
        if (BoxCollider* box = goCenter->GetComponent<BoxCollider>()) {
            box->center = Vec3(0, 0.4f, 0);
            box->size = Vec3(0.6f, 0.8f, 0.6f);
        }
}

bool Building::IsScenery() const {
    return bt && bt->Category == TargetType::Deco;
}

BEGround* Building::Ground() const {
    return ground ? ground : BEGround::instance;
}

void Building::ApplyLabel() {
    uiInfo.reset();
    if (GameObject* holder = gameObject()->FindChild("UIBuilding"))
        uiInfo = holder->FindChild("UIInfo");
    GameObject* label = uiInfo.get();
    if (!label) return;
    for (const char* group : {"Info", "Progress", "Collect"})
        if (GameObject* g = label->FindChild(group)) g->SetActive(false);
    look::SetLabel(label->FindChild("Info/Name"), TBDatabase::GetBuildingName(Type));
    // Scenery's level is only its size class (what removing it costs), so like the command
    // bar's caption its label names it without one.
    look::SetLabel(label->FindChild("Info/Level"),
                   IsScenery() ? std::string()
                               : Localisation::GetString("level") + " " +
                                     std::to_string(Level == 0 ? 1 : Level));
}

void Building::Update() {
    if (CurrentScene() != SceneType::Town) return;
    // 1. The selected building pulses between grey and white.
    if (bSelected && goCenter) {
        float g = 0.5f + 0.5f * PingPong(1.5f * static_cast<float>(Time::time()), 1);
        look::Shade(goCenter.get(), Color(g, g, g, 1));
    }
    // 2. Production, the job timers and training (BuildingUpgrade.cpp and the files beside it).
    JobsUpdate();
    // 3. While one building is selected the others are drawn beneath it.
    if (bSelected || !BEGround::buildingSelected)
        setlayers(defLayer, "game");
    else
        setlayers(14, "undergame");
    // 4. A purchase that was never built goes once it is unselected (a town hall is never a
    // purchase: without it the town would not read).
    if (Level == 0 && !InUpgrade && !bSelected && ground && Type != kTownHall)
        ground->BuildingDelete(this);
}

// --- placement -----------------------------------------------------------------------------

void Building::Move(Vec3 vTarget) {
    if (!ground) return;
    if (Landed) Land(false, false);
    tilePos = ground->GetTilePos(vTarget, tileSize);
    ground->Move(gameObject(), tilePos, tileSize);
    CheckLandable();
    UpjustYByState();
}

void Building::Move(int TileX, int TileZ) {
    if (!ground) return;
    tilePos = Vec2(static_cast<float>(TileX), static_cast<float>(TileZ));
    ground->Move(gameObject(), tilePos, tileSize);
    CheckLandable();
    UpjustYByState();
}

void Building::CheckLandable() {
    if (!ground) return;
    Landable = ground->IsVacant(tilePos, tileSize);
    look::Tint(goGrid.get(), Landable ? Color(0, 1, 0, 0.5f) : Color(1, 0, 0, 0.5f));
}

void Building::Land(bool landed, bool /*animate*/) {
    if (Landed == landed || !ground) return;
    if (landed && !Landable) {
        // Back to where it was lifted; a building that never stood anywhere stays lifted.
        if (Trunc(tilePosOld.x) == -1 && Trunc(tilePosOld.y) == -1) return;
        tilePos = tilePosOld;
        ground->Move(gameObject(), tilePos, tileSize);
        CheckLandable();
        if (!Landable) return;
    }
    Landed = landed;
    ground->OccupySet(this, true);
    if (Landed)
        OnceLanded = true;
    else
        tilePosOld = tilePos;
    CheckLandable();
    SetActive(goGrid, !Landed);
    ground->setAllAttackGrid(!Landed);
    if (Type == kWall) CheckNeighbor();
    if (Landed && goCenter && BEGround::scene) BEGround::scene->Save();
    UpjustYByState();
    bool loading = BEGround::scene && BEGround::scene->InLoading;
    BEWorkerManager* workers =
        ground->WorkerManager ? ground->WorkerManager : BEWorkerManager::instance;
    if (!loading && workers) workers->OnTileInfoChanged();
    // 9. A camp that landed sends its troops to their places (BuildingTraining.cpp).
    if (Type == kArmyCamp && Landed) PlaceTroops();
}

void Building::UpjustYByState() {
    Vec3 p = transform().localPosition();
    transform().setLocalPosition(Vec3(p.x, 0, p.z));
}

void Building::Select(bool _bSelected) {
    bSelected = _bSelected;
    if (bt && !IsScenery()) SetActive(goArrowRoot, bSelected);
    if (goRangeOut && goCenter && TurretRange) {
        float range = TurretRange(*goCenter);
        if (range > 0) {
            goRangeOut->transform().setLocalScale(Vec3(2 * range, 1, 2 * range));
            goRangeOut->SetActive(bSelected);
        }
    }
    if (GameObject* label = uiInfo.get())
        if (GameObject* info = label->FindChild("Info")) info->SetActive(bSelected);
    if (!bSelected && goCenter) look::Shade(goCenter.get(), Color::White());
}

void Building::CheckNeighbor() {
    if (!goXInc || !goZInc || !ground) return;
    const int x = Trunc(tilePos.x), y = Trunc(tilePos.y);
    auto isWall = [](Building* b) { return b && b->Type == kWall; };
    // The neighbours' own links are all that this wall can change: refreshing them without
    // going on to their neighbours keeps a block of walls from costing exponential time.
    if (Building* left = ground->GetBuilding(x - 1, y); isWall(left) && left != this)
        left->RefreshConnectors();
    if (Building* below = ground->GetBuilding(x, y - 1); isWall(below) && below != this)
        below->RefreshConnectors();
    RefreshConnectors();
}

void Building::RefreshConnectors() {
    if (!goXInc || !goZInc || !ground) return;
    const int x = Trunc(tilePos.x), y = Trunc(tilePos.y);
    auto isWall = [](Building* b) { return b && b->Type == kWall; };
    goXInc->SetActive(Landed && isWall(ground->GetBuilding(x + 1, y)));
    goZInc->SetActive(Landed && isWall(ground->GetBuilding(x, y + 1)));
}

void Building::setlayers(int publicLayer, const std::string& rnLayer) {
    if (publicLayer == lastLayer) return;
    lastLayer = publicLayer;
    if (!goCenter) return;
    goCenter->setLayer(publicLayer);
    look::SetSortingLayer(goCenter.get(), rnLayer);
    if (goXInc && goZInc) {
        look::SetSortingLayer(goXInc.get(), rnLayer);
        look::SetSortingLayer(goZInc.get(), rnLayer);
    }
}

GameObject* Building::GetChildWithTag(GameObject* parent, const std::string& _tag) {
    if (!parent) return nullptr;
    for (int i = 0; i < parent->childCount(); ++i) {
        GameObject* c = parent->child(i);
        if (c->isDestroying()) continue;
        if (c->tag() == _tag) return c;
        if (c->childCount() > 0)
            if (GameObject* found = GetChildWithTag(c, _tag)) return found;
    }
    return nullptr;
}

void Building::activestuf() {
    GameObject* model = goCenter.get();
    if (!model) return;
    for (int i = 0; i < model->childCount(); ++i) model->child(i)->SetActive(false);
    if (stufChild >= 0 && stufChild < model->childCount()) model->child(stufChild)->SetActive(true);
    FitLabel();
}

void Building::FitLabel() {
    GameObject* label = uiInfo.get();
    if (!label) return;
    // The label's texts stand at kLabelHeight, above the tallest models; over a rock or a wall
    // they would float far above it, beside its neighbours. The level line hangs under the
    // name, so a label with one keeps a wider gap.
    constexpr float kLabelHeight = 3.2f;
    const float gap = IsScenery() ? 0.5f : 0.9f;
    const GameObject* tmpl =
        centerTemplateGeneration_ == Resources::generation() ? centerTemplate_ : nullptr;
    const float top = tmpl ? look::FreshModelTop(goCenter.get(), tmpl)
                           : look::ModelTop(goCenter.get(), transform().position().y);
    const float drop = std::min(0.0f, top + gap - kLabelHeight);
    for (const char* group : {"Info", "Progress"})
        if (GameObject* g = label->FindChild(group))
            g->transform().setLocalPosition(Vec3(0, drop, 0));
}

// --- troops --------------------------------------------------------------------------------

GenQueItem* Building::UnitGenAdd(int unitID, int Count) {
    if (!def || UnitGenHousingSpaceTotal >= def->TrainingQueueMax) return nullptr;
    for (GenQueItem& item : queUnitGen)
        if (item.unitID == unitID) {
            item.CountDelta(Count);
            return &item;
        }
    queUnitGen.emplace_back(this, unitID, Count);
    return &queUnitGen.back();
}

int Building::GetUnitCount(int unitType) const {
    if (unitType < 0 || unitType >= static_cast<int>(Units.size())) return 0;
    return Units[static_cast<std::size_t>(unitType)];
}

int Building::GetUnitHousingSpaceTotal() const {
    // Asked for every camp each time a troop finishes training: the types the camp does not
    // hold are not looked up.
    int total = 0;
    for (std::size_t t = 0; t < Units.size(); ++t)
        if (Units[t] != 0)
            if (ArmyType* at = TBDatabase::GetArmyType(static_cast<int>(t)))
                total += Units[t] * at->HousingSpace;
    return total;
}

// --- the town file -------------------------------------------------------------------------

void Building::Save(pugi::xml_node root) const {
    if (!OnceLanded) return;
    // A level-0 building not under construction was never built, but a town hall is the town:
    // leaving it out would make a file that does not read as a town.
    if (Level == 0 && !InUpgrade && Type != kTownHall) return;
    pugi::xml_node e = root.append_child("Building");
    e.append_attribute("Type") = townfile::NumberText(Type).c_str();
    e.append_attribute("Level") = townfile::NumberText(Level).c_str();
    e.append_attribute("TilePosX") = townfile::NumberText(tilePos.x).c_str();
    e.append_attribute("TilePosY") = townfile::NumberText(tilePos.y).c_str();
    // Scenery keeps its removal job in the upgrade attributes.
    const bool scenery = Type == kScenery;
    e.append_attribute("InUpgrade") = townfile::BoolText(scenery ? InRemove : InUpgrade);
    e.append_attribute("UpgradeCompleted") =
        townfile::BoolText(scenery ? RemoveCompleted : UpgradeCompleted);
    e.append_attribute("UpgradeTimeLeft") =
        townfile::NumberText(scenery ? RemoveTimeLeft : UpgradeTimeLeft).c_str();
    e.append_attribute("Production") = townfile::NumberText(Production).c_str();
    if (scenery) e.append_attribute("stufChild") = std::to_string(stufChild).c_str();
    if (Type == kArmyCamp) {
        std::string list;
        for (std::size_t t = 0; t < Units.size(); ++t) {
            if (t) list += ",";
            list += std::to_string(Units[t]);
        }
        e.append_child("Unit").append_attribute("value") = list.c_str();
    }
    if (Type == kBarracks)
        for (const GenQueItem& item : queUnitGen) {
            pugi::xml_node q = e.append_child("GenQue");
            q.append_attribute("unitID") = std::to_string(item.unitID).c_str();
            q.append_attribute("Count") = std::to_string(item.Count).c_str();
            q.append_attribute("timeLeft") = townfile::NumberText(item.timeLeft).c_str();
        }
}

void Building::Load(const pugi::xml_node& e) {
    // 1. Values.
    Type = ReadInt(e, "Type", Type);
    Level = ReadInt(e, "Level", Level);
    tilePos.x = static_cast<float>(ReadNumber(e, "TilePosX", tilePos.x));
    tilePos.y = static_cast<float>(ReadNumber(e, "TilePosY", tilePos.y));
    const bool scenery = Type == kScenery;
    bool& inJob = scenery ? InRemove : InUpgrade;
    bool& completed = scenery ? RemoveCompleted : UpgradeCompleted;
    float& timeLeft = scenery ? RemoveTimeLeft : UpgradeTimeLeft;
    inJob = ReadBool(e, "InUpgrade", inJob);
    completed = ReadBool(e, "UpgradeCompleted", completed);
    timeLeft = static_cast<float>(ReadNumber(e, "UpgradeTimeLeft", timeLeft));
    Production = static_cast<float>(ReadNumber(e, "Production", Production));
    if (scenery) {
        int variant = ReadInt(e, "stufChild", stufChild);
        if (variant >= 0 && variant < kSceneryVariants) stufChild = variant;
        activestuf();
    }

    // 2. Its spot, or the best free one, or nothing.
    if (!ground) return;
    ground->Move(gameObject(), tilePos, tileSize);
    CheckLandable();
    if (!Landable) {
        if (ground->MoveToVacantTilePos(this)) CheckLandable();
        if (!Landable) {
            Log::Warning("Building::Load: no free spot for a building of type " +
                         std::to_string(Type) + "; it is left out");
            ground->BuildingDelete(this);
            return;
        }
    }

    // 3.
    Land(true, false);

    // 4. Camp contents and training queue.
    std::fill(Units.begin(), Units.end(), 0);
    queUnitGen.clear();
    UnitGenHousingSpaceTotal = 0;
    for (pugi::xml_node child : e.children()) {
        std::string name = child.name();
        if (name == "Unit" && CurrentScene() != SceneType::Battle) {
            std::string list = child.attribute("value").value();
            std::vector<int> counts;
            std::size_t start = 0;
            while (!list.empty() && start <= list.size()) {
                std::size_t comma = list.find(',', start);
                if (comma == std::string::npos) comma = list.size();
                auto v = townfile::ParseWhole(list.substr(start, comma - start).c_str());
                counts.push_back(v && *v > 0 && *v <= INT_MAX ? static_cast<int>(*v) : 0);
                start = comma + 1;
            }
            auto& losses = SceneTown::casualtis;
            for (std::size_t t = 0; t < Units.size(); ++t) {
                // A list shorter than the troop types (an older town) holds none of the rest.
                int c = t < counts.size() ? counts[t] : 0;
                if (losses && t < losses->size() && (*losses)[t] > 0) {
                    int& loss = (*losses)[t];
                    if (c < loss) {
                        loss -= c;
                        c = 0;
                    } else {
                        c -= loss;
                        loss = 0;
                    }
                }
                Units[t] = c;
            }
        } else if (name == "GenQue") {
            int unitID = ReadInt(child, "unitID", -1);
            int count = ReadInt(child, "Count", 0);
            if (unitID < 0 || !TBDatabase::GetArmyType(unitID) || count < 0) continue;
            GenQueItem* item = UnitGenAdd(unitID, count);
            if (!item) {
                // The queue is already full (its level record changed): the entry is dropped.
                Log::Warning("Building::Load: a training queue entry did not fit and is dropped");
                continue;
            }
            item->timeLeft = static_cast<float>(ReadNumber(child, "timeLeft", item->timeLeft));
        }
    }
    // The figures of the troops read (BuildingTraining.cpp).
    if (Type == kArmyCamp) CreateLoadedTroops();
}

}  // namespace hw
