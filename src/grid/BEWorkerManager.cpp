/*
 * Keeps the pool of builder workers and the lattice of points they start on. Awake sizes the
 * lattice from the ground, CreateWorker replaces the whole pool with one worker per tagged home
 * marker, and AddWorker builds a single figure and ties it to its home. There is no separate list
 * of busy workers: the free-worker queries ask each one whether it holds a building, so a worker
 * that lets go of its job is available again at once.
 */
#include "grid/BEWorkerManager.h"

#include <algorithm>

#include "grid/BEGround.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "town/Building.h"

namespace hw {

BEWorkerManager* BEWorkerManager::instance = nullptr;

// --- the lattice -------------------------------------------------------------------------------

void BEAStar::Init(int w, int h, float _tilesize) {
    width = std::max(0, w);
    height = std::max(0, h);
    tilesize = _tilesize;
    tiles.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), {});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) tiles[static_cast<std::size_t>(x + y * width)] = {x, y};
}

Vec3 BEAStar::GetTilePos(int x, int z) const {
    // Subtracting half of (width - 1) centres the points on zero: with 64 points 0.5 apart, x = 0
    // gives 0.5 * (0 - 31.5) = -15.75 and x = 63 gives 15.75.
    return {tilesize * (static_cast<float>(x) - static_cast<float>(width - 1) / 2.0f), 0,
            tilesize * (static_cast<float>(z) - static_cast<float>(height - 1) / 2.0f)};
}

const AStarTile* BEAStar::Tile(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return nullptr;
    return &tiles[static_cast<std::size_t>(x + y * width)];
}

// --- the pool ----------------------------------------------------------------------------------

void BEWorkerManager::Configure(const Fields& fields) {
    fields.Get("prefWorker", prefWorker);
}

void BEWorkerManager::Awake() {
    SetInstance(instance, this);
    if (!trUnitRoot) trUnitRoot = &transform();
    InitLattice();
}

void BEWorkerManager::InitLattice() {
    BEGround* ground = BEGround::instance;
    // The lattice then stays empty with width 0, which CreateWorker takes as the sign to try
    // again.
    if (!ground) return;
    int sub = std::max(1, ground->SubGridSize);
    // A 32 by 32 ground with SubGridSize 2 gives 64 by 64 points, 0.5 apart.
    AStar.Init(sub * ground->width(), sub * ground->height(), 1.0f / static_cast<float>(sub));
}

void BEWorkerManager::CreateWorker(int _Count) {
    for (auto& w : Workers)
        if (BEWorker* worker = w.get()) GameObject::Destroy(worker->gameObject());
    Workers.clear();
    // Holds the number asked for; with fewer home markers than that, Workers ends up shorter.
    Count = _Count;
    if (AStar.width == 0) InitLattice();
    std::vector<GameObject*> homes = GameObject::FindGameObjectsWithTag("workerfac");
    for (int i = 0; i < _Count && i < static_cast<int>(homes.size()); ++i)
        AddWorker(homes[static_cast<std::size_t>(i)]);
}

void BEWorkerManager::AddWorker(GameObject* workerfac) {
    GameObject* root = trUnitRoot ? trUnitRoot->gameObject() : gameObject();
    GameObject* go = nullptr;
    if (const GameObject* tmpl = Resources::Load(prefWorker))
        go = GameObject::Instantiate(tmpl, Vec3(0), math::Identity(), root);
    else
        go = GameObject::Create("Worker", root);  // unseen, but the pool still counts it
    go->transform().setLocalScale(Vec3(1));
    BEWorker* worker = go->GetComponent<BEWorker>();
    // The template may already carry a worker component with its own speeds; a second one would
    // move the figure twice.
    if (!worker) worker = go->AddComponent<BEWorker>();
    // Keeps the range from being empty when the lattice has no points.
    int x = Random::Range(0, std::max(1, AStar.width));
    int z = Random::Range(0, std::max(1, AStar.height));
    worker->Init(this, x, z, workerfac);
    Workers.push_back(worker);
}

void BEWorkerManager::SetWorker(Building* building) {
    // The building is not queued when nobody is free, so callers need to check for a free worker
    // first.
    if (BEWorker* w = GetAvailableWorker()) w->SetWork(building);
}

BEWorker* BEWorkerManager::GetAvailableWorker() const {
    for (const auto& r : Workers)
        if (BEWorker* w = r.get(); w && !w->HasWork()) return w;
    return nullptr;
}

int BEWorkerManager::GetAvailableWorkerCount() const {
    int n = 0;
    for (const auto& r : Workers)
        if (BEWorker* w = r.get(); w && !w->HasWork()) ++n;
    return n;
}

}  // namespace hw
