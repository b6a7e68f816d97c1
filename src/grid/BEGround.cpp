/*
 * Keeps the map's tile grid and the buildings on it. Two records run side by side: cells_ says
 * which building holds each tile, and Buildings lists them by type; adding or removing a building
 * changes only the lists, while OccupySet writes the tiles. Placement goes from a world point to a
 * tile and back through GetTilePos and TilePosToWorldPos. One static selection is shared by the
 * selecting, landing and deleting calls, which end in a save of the scene. The remaining methods
 * walk the lists to answer town-wide questions and to share out stored amounts.
 */
#include "grid/BEGround.h"

#include <algorithm>
#include <cmath>

#include "battle/BEUnitManager.h"
#include "definitions/BuildingType.h"
#include "definitions/PayDef.h"
#include "definitions/TBDatabase.h"
#include "flow/audioManager.h"
#include "grid/BEWorkerManager.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "town/BENumber.h"
#include "town/Building.h"
#include "town/SceneBase.h"

namespace hw {

BEGround* BEGround::instance = nullptr;
Ref<Building> BEGround::buildingSelected;
SceneBase* BEGround::scene = nullptr;
// Goes up whenever the lists are reset, extended or cut, so a reader that keeps a result derived
// from them can compare one number to see whether it is stale.
std::uint64_t BEGround::buildingsVersion = 0;

namespace {
// Cuts toward zero, not down: 2.9 gives 2, but -0.5 gives 0, so a position slightly below zero
// counts as tile 0.
int Trunc(float v) {
    return static_cast<int>(v);
}

// Building type numbers, used as indexes into Buildings. The number of lists comes from the
// database, so the code checks the size before using one.
constexpr int kTownHall = 0;
constexpr int kBarracks = 7;
constexpr int kArmyCamp = 8;
}  // namespace

void BEGround::Configure(const Fields& fields) {
    fields.Get("GridSize", GridSize);
    fields.Get("UnitSize", UnitSize);
    fields.Get("SubGridSize", SubGridSize);
}

// The database must know its building types by now: Buildings gets one list for each, and
// BuildingAdd refuses a type beyond them.
void BEGround::Awake() {
    SetInstance(instance, this);
    xzPlaneNormal = Vec3(0, 1, 0);
    AllocateCells();
    Buildings.assign(static_cast<std::size_t>(TBDatabase::GetBuildingCount()), {});
    ++buildingsVersion;
    if (!trDecoRoot) trDecoRoot = &transform();
}

// Reallocating empties every cell, so the tiles held by standing buildings are forgotten while the
// buildings stay in their lists.
void BEGround::SetGridSize(Vec2 size) {
    GridSize = size;
    AllocateCells();
}

void BEGround::AllocateCells() {
    gridX_ = std::max(0, Trunc(GridSize.x));
    gridY_ = std::max(0, Trunc(GridSize.y));
    cells_.assign(static_cast<std::size_t>(gridX_) * static_cast<std::size_t>(gridY_), {});
}

Ref<Building>* BEGround::Cell(int x, int y) {
    if (x < 0 || y < 0 || x >= gridX_ || y >= gridY_) return nullptr;
    // Cells lie row by row: on a grid 40 wide, tile (3, 2) is cell 3 + 2 * 40 = 83.
    return &cells_[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * gridX_];
}

// Without a scene both this and InTown answer false, so "not in battle" does not mean "in town".
bool BEGround::InBattle() const {
    return scene && scene->sceneType == SceneType::Battle;
}
bool BEGround::InTown() const {
    return scene && scene->sceneType == SceneType::Town;
}

// --- coordinates -------------------------------------------------------------------------

Vec2 BEGround::GetBorder(Vec2 tileSize) const {
    // The centre of a footprint standing on tile (0, 0), with the grid centred on the origin. For
    // 40 tiles of size 1 and a footprint of 3 this is (40 - 3) * -0.5 = -18.5, which covers -20 to
    // -17.
    return {UnitSize.x * (GridSize.x - tileSize.x) * -0.5f,
            UnitSize.y * (GridSize.y - tileSize.y) * -0.5f};
}

// Gives the centre of the footprint, not of its first tile: with the border of -18.5 above, tile 5
// lies at -13.5. The tile is rounded to the nearest whole one and capped so that the footprint
// ends at the far edge; there is no lower cap. The ground's own transform plays no part.
Vec3 BEGround::TilePosToWorldPos(Vec2 tilePos, Vec2 tileSize) const {
    Vec2 border = GetBorder(tileSize);
    float tx = std::min(tilePos.x, GridSize.x - tileSize.x);
    float ty = std::min(tilePos.y, GridSize.y - tileSize.y);
    return {border.x + UnitSize.x * static_cast<float>(Trunc(tx + 0.5f)), 0.01f,
            border.y + UnitSize.y * static_cast<float>(Trunc(ty + 0.5f))};
}

// The way back from TilePosToWorldPos, but cutting instead of rounding: for the same footprint of
// 3, x = -13.2 is 5.3 from the border and gives tile 5.
Vec2 BEGround::GetTilePos(Vec3 vTarget, Vec2 tileSize) const {
    Vec2 border = GetBorder(tileSize);
    // Clamped by hand: a footprint wider than the grid makes the range empty.
    float px = std::max(std::min(vTarget.x, -border.x), border.x);
    float pz = std::max(std::min(vTarget.z, -border.y), border.y);
    // At least 1, so that a unit size below one cannot cause a division by zero.
    int ux = std::max(1, Trunc(UnitSize.x));
    int uy = std::max(1, Trunc(UnitSize.y));
    int tx = Trunc(px - border.x) / ux;
    int ty = Trunc(pz - border.y) / uy;
    // For a footprint 2 tiles wider than the grid this gives tile -2, which IsVacant then refuses.
    tx = std::min(tx, Trunc(GridSize.x - tileSize.x));
    ty = std::min(ty, Trunc(GridSize.y - tileSize.y));
    return {static_cast<float>(tx), static_cast<float>(ty)};
}

// Only places the object; neither the building's tilePos nor the cells change, so the caller keeps
// those in step.
void BEGround::Move(GameObject* go, Vec2 tilePos, Vec2 tileSize) const {
    if (!IsAlive(go)) return;
    go->transform().setPosition(TilePosToWorldPos(tilePos, tileSize));
    go->transform().setRotation(const_cast<BEGround*>(this)->transform().rotation());
}

// The first tile of the building on the finer path grid: with a SubGridSize of 2, tile (5, 3)
// becomes (10, 6).
Vec2i BEGround::GetBuidingAStarTile(const Building* building) const {
    return {SubGridSize * Trunc(building->tilePos.x), SubGridSize * Trunc(building->tilePos.y)};
}

// --- occupancy ---------------------------------------------------------------------------

bool BEGround::IsVacant(Vec2 tilePos, Vec2 tileSize) const {
    // A footprint reaching past the edge is not vacant. The cells do not say who is asking, so a
    // building entered in the grid finds its own tiles taken until they are cleared.
    const int x0 = Trunc(tilePos.x), y0 = Trunc(tilePos.y);
    for (int i = 0; i < Trunc(tileSize.y); ++i)
        for (int j = 0; j < Trunc(tileSize.x); ++j) {
            int x = x0 + j, y = y0 + i;
            if (x < 0 || y < 0 || x >= gridX_ || y >= gridY_) return false;
            if (cells_[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * gridX_])
                return false;
        }
    return true;
}

// The building's Landed flag chooses between entering and clearing; bSet matters only for keeping
// scenery out of the grid in battle. Landed must therefore be up to date before the call, and
// tilePos must still be the old place when clearing.
void BEGround::OccupySet(Building* bd, bool bSet) {
    if (!bd) return;
    if (InBattle() && bSet && bd->IsScenery()) return;
    const int x0 = Trunc(bd->tilePos.x), y0 = Trunc(bd->tilePos.y);
    for (int i = 0; i < Trunc(bd->tileSize.y); ++i)
        for (int j = 0; j < Trunc(bd->tileSize.x); ++j) {
            Ref<Building>* cell = Cell(x0 + j, y0 + i);
            if (!cell) continue;
            // Clears only the cells this building holds, so lifting it from above another one
            // leaves the other's tiles taken.
            if (bd->Landed)
                *cell = bd;
            else if (cell->get() == bd)
                cell->reset();
        }
}

Building* BEGround::GetBuilding(int x, int y) const {
    if (x < 0 || y < 0 || x >= gridX_ || y >= gridY_) return nullptr;
    return cells_[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * gridX_].get();
}

Vec2 BEGround::CameraTargetTile(Vec2 tileSize) const {
    // The ground point the main camera looks at; the origin without a camera.
    Vec3 point(0, 0, 0);
    // Meets the view ray with the plane at height 0. From a height of 10 with a forward y of -0.5,
    // t is -10 / -0.5 = 20 units along the ray. A view parallel to the ground, or one pointing
    // away from it, keeps the origin.
    if (GameObject* cam = GameObject::FindWithTag("MainCamera")) {
        Vec3 origin = cam->transform().position();
        Vec3 dir = cam->transform().forward();
        float denom = glm::dot(dir, xzPlaneNormal);
        if (std::fabs(denom) > 1e-6f) {
            float t = -glm::dot(origin, xzPlaneNormal) / denom;
            if (t >= 0) point = origin + dir * t;
        }
    }
    return GetTilePos(point, tileSize);
}

// Tries every tile and takes the vacant one nearest to where the camera looks. When none fits, it
// returns false and leaves the building where it was. The cells are not written here.
bool BEGround::MoveToVacantTilePos(Building* bd) {
    if (!bd) return false;
    Vec2 target = CameraTargetTile(bd->tileSize);
    const int targetX = Trunc(target.x), targetY = Trunc(target.y);
    bool found = false;
    Vec2 best(0, 0);
    long long bestDist = 0;
    for (int y = 0; y < gridY_; ++y)
        for (int x = 0; x < gridX_; ++x) {
            Vec2 p(static_cast<float>(x), static_cast<float>(y));
            if (!IsVacant(p, bd->tileSize)) continue;
            // Squared whole-tile distances compare exactly, so ties are real ties.
            long long dx = x - targetX, dy = y - targetY;
            long long d = dx * dx + dy * dy;
            // Strictly closer only: on a tie the earlier candidate (lower y, then x) stays.
            if (!found || d < bestDist) {
                found = true;
                best = p;
                bestDist = d;
            }
        }
    if (!found) return false;
    bd->tilePos = best;
    Move(bd->gameObject(), bd->tilePos, bd->tileSize);
    if (GameObject* root = GameObject::Find("CameraRoot"))
        root->transform().setPosition(TilePosToWorldPos(bd->tilePos, Vec2(1, 1)));
    return true;
}

// --- buildings and selection ----------------------------------------------------------------

Building* BEGround::BuildingAdd(int type, int level) {
    if (type < 0 || type >= static_cast<int>(Buildings.size())) {
        Log::Error("BEGround::BuildingAdd: there is no building type " + std::to_string(type));
        return nullptr;
    }
    // The current selection is landed, cleared and saved first, and stays so even if making the
    // new building fails below.
    if (buildingSelected) BuildingLandUnselect();
    const GameObject* base = Resources::Load("Prefabs/Building/BuildingBase");
    if (!base) {
        Log::Error("BEGround::BuildingAdd: the building template is missing");
        return nullptr;
    }
    GameObject* go = GameObject::Instantiate(base, trDecoRoot ? trDecoRoot->gameObject() : nullptr);
    go->transform().setLocalPosition(Vec3(0));
    go->transform().setLocalRotation(math::Identity());
    Building* b = go->GetComponent<Building>();
    if (!b) {
        Log::Error("BEGround::BuildingAdd: the building template has no Building component");
        GameObject::Destroy(go);
        return nullptr;
    }
    // Set before Init so that the building already knows its ground while it sets itself up.
    b->ground = this;
    b->Init(type, level);
    Buildings[static_cast<std::size_t>(type)].push_back(b);
    ++buildingsVersion;
    return b;
}

// Places the building by the same route as a player's tap: selecting and then unselecting it lands
// it and saves the scene.
Building* BEGround::BuildingAdd(int type, int level, Vec3 vPos) {
    Building* b = BuildingAdd(type, level);
    if (!b) return nullptr;
    b->Move(vPos);
    BuildingSelect(b);
    BuildingLandUnselect();
    return b;
}

// Takes the building out of its type's list only; its object and its tiles are the caller's
// business. The version goes up even if the building was not listed.
void BEGround::BuildingRemove(Building* script) {
    if (!script || script->Type < 0 || script->Type >= static_cast<int>(Buildings.size())) return;
    auto& list = Buildings[static_cast<std::size_t>(script->Type)];
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const Ref<Building>& r) { return r.get() == script; });
    if (it != list.end()) list.erase(it);
    ++buildingsVersion;
}

// Looks at the object and its direct parent, no higher, so a hit on a deeper child finds nothing.
Building* BEGround::BuildingFromObject(GameObject* go) {
    if (!IsAlive(go)) return nullptr;
    if (Building* b = go->GetComponent<Building>()) return b;
    if (GameObject* p = go->parent()) return p->GetComponent<Building>();
    return nullptr;
}

// Null just ends the current selection. Otherwise the old selection is landed before the new one
// is taken, and a selection that cannot be put down blocks the change.
void BEGround::BuildingSelect(Building* buildingNew) {
    Building* selected = buildingSelected.get();
    // A purchase that has not been placed keeps the selection until it is placed.
    if (selected && selected->Level == 0 && buildingNew != selected) return;
    if (selected) {
        // Blocks while the selected building has never landed, is still an unplaced purchase, or
        // is lifted over a spot where it cannot land.
        if (!selected->OnceLanded || selected->Level == 0 ||
            (!selected->Landed && !selected->Landable))
            return;
        selected->Select(false);
        // This empties buildingSelected; the local `selected` keeps the old pointer for the
        // comparison further down.
        BuildingLandUnselect();
    }
    if (!buildingNew) return;
    audioManager::play(buildingNew->IsScenery() ? "buildingLand" : "buildingSelect");
    // Tapping the selected building again only unselects it.
    if (buildingNew == selected) return;
    buildingSelected = buildingNew;
    buildingNew->Select(true);
    StartRoutine(SelectPulse(buildingNew->gameObject()));
}

// Holds a Ref because the building can be deleted between frames. At t = 0.05 k is 0.5 and the
// scale 1.1, at 0.1 it peaks at 1.2, and at 0.15 it is 1.1 again.
Routine BEGround::SelectPulse(Ref<GameObject> go) {
    // The building swells to 1.2 over 0.1 s and back.
    for (float t = 0; t < 0.2f; t += Time::deltaTime()) {
        if (!go) co_return;
        float k = t < 0.1f ? t / 0.1f : (0.2f - t) / 0.1f;
        go->transform().setLocalScale(Vec3(1.0f + 0.2f * k));
        co_await NextFrame{};
    }
    // The loop's last frame falls short of full size, so the exact scale is restored here.
    if (go) go->transform().setLocalScale(Vec3(1));
}

void BEGround::BuildingLandUnselect() {
    Building* selected = buildingSelected.get();
    if (!selected) return;
    selected->Land(true, false);
    selected->Select(false);
    buildingSelected.reset();
    if (scene) scene->Save();
}

// Unlike BuildingLandUnselect, this keeps the building selected after landing it.
void BEGround::BuildingLand() {
    Building* selected = buildingSelected.get();
    if (!selected) return;
    audioManager::play("buildingLand");
    selected->Land(true, false);
    if (scene) scene->Save();
    // Troops walk back to their camps (a moved camp has new places for them).
    if (BEUnitManager::instance) BEUnitManager::instance->GotoCamp();
}

// Land comes first, while the building is still listed, and BuildingRemove needs its Type, so both
// run before Destroy.
void BEGround::BuildingDelete(Building* building) {
    if (!building) return;
    building->Land(false, false);
    BuildingRemove(building);
    GameObject::Destroy(building->gameObject());
    if (buildingSelected.get() == building) buildingSelected.reset();
    SaveAfter(1);
}

// Empties the lists and the whole grid directly instead of landing and removing each building, and
// saves at once, not after a delay.
void BEGround::BuildingDeleteAll() {
    for (auto& list : Buildings)
        for (auto& r : list) {
            Building* b = r.get();
            if (!b) continue;
            if (buildingSelected.get() == b) buildingSelected.reset();
            GameObject::Destroy(b->gameObject());
        }
    for (auto& list : Buildings) list.clear();
    ++buildingsVersion;
    for (auto& cell : cells_) cell.reset();
    if (scene) scene->Save();
}

void BEGround::SaveAfter(float time) {
    StartRoutine(SaveLater(time));
}

// Each call waits on its own, so several deletions give several saves. The scene is looked up
// after the wait, and without one nothing is saved.
Routine BEGround::SaveLater(float time) {
    co_await WaitForSeconds(time);
    if (scene) scene->Save();
}

// --- town-wide questions -----------------------------------------------------------------

int BEGround::GetBuildingCount(int type) const {
    if (type < 0 || type >= static_cast<int>(Buildings.size())) return 0;
    return static_cast<int>(Buildings[static_cast<std::size_t>(type)].size());
}

int BEGround::GetBuildingCountMax(int type) const {
    const BuildingType* bt = TBDatabase::GetBuildingType(type);
    if (!bt || bt->MaxCount.empty()) return 0;
    // Without a town hall (an empty map) the first town-hall level's limits hold.
    int hallLevel = 1;
    if (!Buildings.empty() && !Buildings[kTownHall].empty() && Buildings[kTownHall].front())
        hallLevel = Buildings[kTownHall].front()->Level;
    // A level 3 hall reads entry 2. A level past the end of the list uses the last entry, and a
    // hall at level 0 uses the first.
    int index = std::clamp(hallLevel - 1, 0, static_cast<int>(bt->MaxCount.size()) - 1);
    return bt->MaxCount[static_cast<std::size_t>(index)];
}

// Ordered by type, then by when each was added, with references to gone buildings skipped.
// DistributeByCapacity relies on some last building to take the remainder.
std::vector<Building*> BEGround::AllBuildings() const {
    std::vector<Building*> out;
    for (auto& list : Buildings)
        for (auto& r : list)
            if (Building* b = r.get()) out.push_back(b);
    return out;
}

// Counts placed buildings, leaving out those that produce this very type. The type indexes
// Capacity unchecked, so it must be valid.
int BEGround::GetCapacityTotal(int type) const {
    int total = 0;
    for (Building* b : AllBuildings()) {
        if (b->Level < 1 || !b->def) continue;
        if (static_cast<int>(b->def->eProductionType) == type) continue;
        total += b->def->Capacity[static_cast<std::size_t>(type)];
    }
    return total;
}

// Splits the value in proportion to capacity: with 1000 and 3000, a value of 2000 gives 500 to the
// first. The last gets what is left, 1500, so rounding loses nothing. In battle the producers of
// the type take part too.
void BEGround::DistributeByCapacity(int type, float value) {
    std::vector<Building*> list;
    for (Building* b : AllBuildings()) {
        if (b->Level < 1 || !b->def) continue;
        if (!InBattle() && static_cast<int>(b->def->eProductionType) == type) continue;
        list.push_back(b);
    }
    if (list.empty()) return;
    const std::size_t t = static_cast<std::size_t>(type);
    float sum = 0;
    for (Building* b : list) sum += static_cast<float>(b->def->Capacity[t]);
    float remainder = value;
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        // With no capacity at all the shares would divide by zero; the last building then
        // holds everything, as a single building would.
        float share = sum > 0 ? static_cast<float>(list[i]->def->Capacity[t]) / sum * value : 0;
        list[i]->Capacity[t] = share;
        remainder -= share;
    }
    list.back()->Capacity[t] = remainder;
}

void BEGround::CapacityCheck() {
    for (int type = 0; type <= 1; ++type) {
        int total = GetCapacityTotal(type);
        PayDef* pd = TBDatabase::GetPayDef(type);
        if (!pd || !pd->Number) continue;
        BENumber* number = pd->Number;
        // The limit is set first, then an amount above it is brought down: with a total of 3000, a
        // target of 4000 becomes 3000. The target is read again afterwards so that the buildings
        // share the lowered amount.
        number->MaxSet(total);
        if (number->Target() > total) number->ChangeTo(total);
        DistributeByCapacity(type, static_cast<float>(number->Target()));
    }
}

void BEGround::Update() {
    if (InBattle()) return;  // the camps' totals are the town's training dialog's
    // Recounted from zero every frame. Space adds what the barracks hold to what the camps house,
    // while capacity comes from the camps alone.
    int space = 0, capacity = 0;
    if (static_cast<int>(Buildings.size()) > kBarracks)
        for (auto& r : Buildings[kBarracks])
            if (r) space += r->UnitGenHousingSpaceTotal;
    if (static_cast<int>(Buildings.size()) > kArmyCamp)
        for (auto& r : Buildings[kArmyCamp]) {
            if (!r) continue;
            space += r->GetUnitHousingSpaceTotal();
            if (r->def) capacity += r->def->TroopCapacity;
        }
    TroopHousingSpaceTotal = space;
    TroopCapacityTotal = capacity;
}

// Returns the first camp that fits, not the emptiest: one with room for 20 that houses 18 takes 2
// more but is passed over for 5.
Building* BEGround::FindCampWithSpace(int space) const {
    if (static_cast<int>(Buildings.size()) <= kArmyCamp) return nullptr;
    for (auto& r : Buildings[kArmyCamp]) {
        Building* camp = r.get();
        if (camp && camp->def &&
            camp->def->TroopCapacity >= space + camp->GetUnitHousingSpaceTotal())
            return camp;
    }
    return nullptr;
}

// Hands one free worker to each building under upgrade or removal and stops when none is left, so
// later buildings in the list may go without. The worker is put on the building's path tile before
// it gets the work.
void BEGround::SetWorkingBuildingWorker() {
    BEWorkerManager* manager = WorkerManager ? WorkerManager : BEWorkerManager::instance;
    if (!manager) return;
    for (Building* b : AllBuildings()) {
        if (!((b->InUpgrade && !b->UpgradeCompleted) || b->InRemove)) continue;
        BEWorker* worker = manager->GetAvailableWorker();
        if (!worker) return;
        Vec2i p = GetBuidingAStarTile(b);
        worker->SetPosition(p.x, p.y);
        worker->SetWork(b);
    }
}

// Acts only on a change of state, and switches the markers of the buildings listed at that moment.
void BEGround::setAllAttackGrid(bool bState) {
    if (bState == AttackGridState) return;
    AttackGridState = bState;
    for (Building* b : AllBuildings())
        if (GameObject* marker = b->goattack.get()) marker->SetActive(bState);
}

}  // namespace hw
