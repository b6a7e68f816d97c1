#pragma once
// A town at the town-hall-6 limits for benchmarks: every building type as many times as the
// hall allows, every producer filling, every builder busy on an upgrade, every barracks' queue
// full. Start() runs a fresh program on the saved town (with the heads-up display and dialogs
// when asked), Populate() fills it up and saves it.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameSetup.h"
#include "definitions/TBDatabase.h"
#include "grid/BEGround.h"
#include "grid/BEWorkerManager.h"
#include "localisation/Localisation.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/io/Files.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/UtcClock.h"
#include "town/BETime.h"
#include "town/Building.h"
#include "town/SceneTown.h"
#include "town/TownScene.h"

namespace hw::bench {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kHallLevel = 6;

class BenchTown {
  public:
    BenchTown() {
        char pattern[] = "/tmp/hw-bench-town-XXXXXX";
        if (mkdtemp(pattern)) root_ = pattern;
        Files::SetDocumentsFolder(root_);
        PlayerPrefs::DeleteAll();
        Resources::SetRoot(HW_RESOURCE_DIR);
        Localisation::SetDeviceLanguage(SystemLanguage::English);
        UtcClock::SetSource([] { return DateTime{2024, 6, 1, 12, 0, 0}; });
        Log::SetPrintLevel(LogLevel::Error);
        RegisterGameComponents();
        Resources::ClearCache();
    }
    ~BenchTown() {
        engine_.reset();
        SceneTown::ResetStatics();
        BETime::ResetStatics();
        UtcClock::SetSource(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // A fresh program on the saved town (or a new one); its first frame loads it.
    void Start(bool display = false) {
        engine_.reset();
        SceneTown::ResetStatics();
        BETime::ResetStatics();
        Random::InitState(7);
        engine_ = std::make_unique<Engine>();
        BuildTownScene({display});
        engine_->Step(kFrame);
    }

    // Fills the running town up to the hall's limits and starts every job, then saves it.
    void Populate() {
        BEGround& g = *BEGround::instance;
        g.BuildingDeleteAll();
        engine_->Step(kFrame);
        for (BENumber* n : {&SceneTown::Gold, &SceneTown::Elixir, &SceneTown::Gem}) {
            n->MaxSet(1e9);
            n->ChangeTo(1e8);
        }
        Add(0, kHallLevel);
        // Large footprints first so that everything finds a spot.
        for (int type : {8, 7, 3, 4, 5, 6, 11, 12, 13, 1, 2}) {
            const int count = g.GetBuildingCountMax(type);
            for (int i = 0; i < count; ++i) Add(type, 1);
        }
        // Producers and storages keep room; every builder on a long tower upgrade.
        BEWorkerManager& workers = *BEWorkerManager::instance;
        workers.CreateWorker(g.GetBuildingCount(1));
        int upgrading = 0;
        for (int type : {11, 12, 13})
            for (auto& r : g.Buildings[static_cast<std::size_t>(type)])
                if (upgrading < static_cast<int>(workers.Workers.size()) && r->Upgrade()) {
                    workers.SetWorker(r.get());
                    ++upgrading;
                }
        for (auto& r : g.Buildings[7])
            if (r->def) r->UnitGenAdd(0, r->def->TrainingQueueMax);
        SceneTown::instance->SaveNow();
    }

    void Step() { engine_->Step(kFrame); }
    Engine& engine() { return *engine_; }

  private:
    void Add(int type, int level) {
        BEGround& g = *BEGround::instance;
        Building* b = g.BuildingAdd(type, level);
        if (!b) return;
        if (g.MoveToVacantTilePos(b)) b->CheckLandable();
        b->Land(true, false);
        if (!b->Landed) g.BuildingDelete(b);
    }

    std::string root_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace hw::bench
