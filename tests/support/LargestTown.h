#pragma once
// The largest town a player can have: every building type as many times as a town-hall-6
// town allows, each at the highest level the hall allows, camps full of troops and every
// barracks' queue full. With `jobs`, the builders are busy instead on the last level of a
// tower each and the camps are empty (what a catch-up after a long absence finishes).
// Used by the benchmarks and by the tests that look at the town's picture.
#include "definitions/ArmyType.h"
#include "definitions/TBDatabase.h"
#include "grid/BEGround.h"
#include "grid/BEWorkerManager.h"
#include "platform/core/Engine.h"
#include "town/Building.h"
#include "town/SceneTown.h"

namespace hw::test {

constexpr int kLargestTownHall = 6;

namespace largest {

inline Building* Add(int type, int level) {
    BEGround& g = *BEGround::instance;
    Building* b = g.BuildingAdd(type, level);
    if (!b) return nullptr;
    if (!g.MoveToVacantTilePos(b)) {
        g.BuildingDelete(b);
        return nullptr;
    }
    b->CheckLandable();
    b->Land(true, false);
    if (!b->Landed) {
        g.BuildingDelete(b);
        return nullptr;
    }
    return b;
}

// Troops of every type in turn until the camp has no room left.
inline void FillCamp(Building& camp) {
    if (!camp.def) return;
    const int types = TBDatabase::GetArmyTypeCount();
    camp.Units.assign(static_cast<std::size_t>(types), 0);
    int used = 0;
    for (bool added = true; added;) {
        added = false;
        for (int t = 0; t < types; ++t) {
            ArmyType* at = TBDatabase::GetArmyType(t);
            if (!at || at->HousingSpace <= 0 || used + at->HousingSpace > camp.def->TroopCapacity)
                continue;
            ++camp.Units[static_cast<std::size_t>(t)];
            used += at->HousingSpace;
            added = true;
        }
    }
}

}  // namespace largest

// Replaces the running town's buildings with the largest town and saves it (the camps' troops
// get their figures when the town is read back).
inline void BuildLargestTown(Engine& engine, SceneTown& town, bool jobs = false) {
    BEGround& g = *BEGround::instance;
    town.InLoading = true;  // an empty town in between is not a town to save
    g.BuildingDeleteAll();
    town.InLoading = false;
    engine.Step(1.0f / 60.0f);
    for (BENumber* n : {&SceneTown::Gold, &SceneTown::Elixir, &SceneTown::Gem}) {
        n->MaxSet(1e9);
        n->ChangeTo(1e8);
    }
    // Largest footprints first so that everything finds a place.
    const int order[] = {0, 8, 3, 4, 5, 6, 7, 9, 11, 12, 13, 1, 2};
    int toUpgrade = jobs ? g.GetBuildingCountMax(1) : 0;
    std::vector<Building*> upgraders;
    for (int type : order) {
        BuildingType* bt = TBDatabase::GetBuildingType(type);
        if (!bt) continue;
        const int count = bt->MaxCount[kLargestTownHall - 1];
        const int top = bt->GetMaxLevleByTownLevel(kLargestTownHall);
        for (int i = 0; i < count; ++i) {
            const bool upgrades = toUpgrade > 0 && type >= 11 && top > 1;
            Building* b = largest::Add(type, upgrades ? top - 1 : top);
            if (!b) continue;
            if (upgrades) {
                upgraders.push_back(b);
                --toUpgrade;
            }
            if (type == Building::kArmyCamp && !jobs) largest::FillCamp(*b);
            if (type == Building::kBarracks && b->def) b->UnitGenAdd(0, b->def->TrainingQueueMax);
        }
    }
    BEWorkerManager& workers = *BEWorkerManager::instance;
    workers.CreateWorker(g.GetBuildingCount(1));
    for (Building* b : upgraders)
        if (b->Upgrade()) workers.SetWorker(b);
    town.SaveNow();
}

}  // namespace hw::test
