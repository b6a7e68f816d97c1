// Reading and writing the town file of a town at the town-hall-6 limits (every building type
// at its MaxCount, walls included), against pugixml parsing and writing the same document
// alone. The town's read checks every value before use; its write builds the document from the
// buildings, then writes it atomically and keeps the previous file as the backup.
//
//   BM_TownRead       file → checked document (townfile::ReadBest)     vs BM_PugiLoadFile
//   BM_TownCheck      text → checked document, from memory              vs BM_PugiParse
//   BM_TownSaveText   the buildings → file text                          vs BM_PugiSaveText
//   BM_TownSave       SceneTown::Save: the preference flush the town does at every save, the
//                     text, the durable write and the backup              vs BM_PugiSaveFile
//   BM_PrefsFlush     the preference flush alone, the share of BM_TownSave that is not the file
//   BM_TownLoad       SceneTown::Load: the whole town rebuilt from its file, models included
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <pugixml.hpp>
#include <sstream>
#include <string>

#include "app/GameSetup.h"
#include "definitions/TBDatabase.h"
#include "grid/BEGround.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/io/Files.h"
#include "platform/io/PlayerPrefs.h"
#include "town/Building.h"
#include "town/SceneTown.h"
#include "town/TownSave.h"
#include "town/TownScene.h"

namespace {

using namespace hw;

constexpr int kTownHallLevel = 6;

// One engine and town for the whole run, built on first use.
struct FullTown {
    std::string folder;
    std::unique_ptr<Engine> engine;
    SceneTown* town = nullptr;
    std::string text;  // the saved file
    int buildings = 0;

    FullTown() {
        char pattern[] = "/tmp/hw-townbench-XXXXXX";
        folder = mkdtemp(pattern);
        Log::SetPrintLevel(LogLevel::Error);
        Files::SetDocumentsFolder(folder);
        PlayerPrefs::DeleteAll();
        Random::InitState(3);
        RegisterGameComponents();
        engine = std::make_unique<Engine>();
        town = BuildTownScene({false});
        engine->Step(1.0f / 60.0f);  // the first start builds the new town
        BEGround& g = *BEGround::instance;
        g.BuildingDeleteAll();
        engine->Step(1.0f / 60.0f);
        // Largest footprints first so that everything finds a place.
        const int order[] = {0, 8, 3, 4, 5, 6, 7, 9, 11, 12, 13, 1, 2};
        for (int type : order) {
            BuildingType* bt = TBDatabase::GetBuildingType(type);
            int count = bt->MaxCount[kTownHallLevel - 1];
            int level = bt->GetMaxLevleByTownLevel(kTownHallLevel);
            for (int i = 0; i < count; ++i) {
                Building* b = g.BuildingAdd(type, level);
                if (!g.MoveToVacantTilePos(b)) {
                    g.BuildingDelete(b);
                    continue;
                }
                b->CheckLandable();
                b->Land(true, false);
                if (type == Building::kArmyCamp) b->Units.assign(b->Units.size(), 2);
                if (type == Building::kBarracks) b->UnitGenAdd(0, 5);
                ++buildings;
            }
        }
        town->SaveNow();
        text = *Files::ReadAll(Files::Join(folder, "Config.xml"));
    }
    ~FullTown() {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

FullTown& Town() {
    static FullTown town;
    return town;
}

TownLimits Limits() {
    TownLimits limits;
    for (int t = 0; t < TBDatabase::GetBuildingCount(); ++t)
        limits.levelsPerType.push_back(
            static_cast<int>(TBDatabase::GetBuildingType(t)->Defs.size()));
    limits.troopTypeCount = TBDatabase::GetArmyTypeCount();
    return limits;
}

void Report(benchmark::State& state) {
    state.counters["buildings"] = Town().buildings;
    state.counters["bytes"] = static_cast<double>(Town().text.size());
}

void BM_TownRead(benchmark::State& state) {
    FullTown& t = Town();
    const TownLimits limits = Limits();
    for (auto _ : state) {
        townfile::ReadOutcome outcome = townfile::ReadBest(t.folder, "Config.xml", false, limits);
        if (!outcome.town) state.SkipWithError("the town file did not read");
        benchmark::DoNotOptimize(outcome.town.get());
    }
    Report(state);
}
BENCHMARK(BM_TownRead)->Unit(benchmark::kMicrosecond);

void BM_TownCheck(benchmark::State& state) {
    const std::string& text = Town().text;
    const TownLimits limits = Limits();
    for (auto _ : state) {
        std::string error;
        auto town = townfile::Parse(text, false, error);
        if (!town || !townfile::Validate(town->root, limits, error)) state.SkipWithError("bad");
        benchmark::DoNotOptimize(town.get());
    }
    Report(state);
}
BENCHMARK(BM_TownCheck)->Unit(benchmark::kMicrosecond);

void BM_PugiParse(benchmark::State& state) {
    const std::string& text = Town().text;
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(text.data(), text.size()));
    }
    Report(state);
}
BENCHMARK(BM_PugiParse)->Unit(benchmark::kMicrosecond);

void BM_PugiLoadFile(benchmark::State& state) {
    const std::string path = Files::Join(Town().folder, "Config.xml");
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_file(path.c_str()));
    }
    Report(state);
}
BENCHMARK(BM_PugiLoadFile)->Unit(benchmark::kMicrosecond);

void BM_TownSave(benchmark::State& state) {
    FullTown& t = Town();
    for (auto _ : state) t.town->SaveNow();
    Report(state);
}
BENCHMARK(BM_TownSave)->Unit(benchmark::kMicrosecond);

void BM_TownSaveText(benchmark::State& state) {
    FullTown& t = Town();
    for (auto _ : state) benchmark::DoNotOptimize(t.town->SaveText());
    Report(state);
}
BENCHMARK(BM_TownSaveText)->Unit(benchmark::kMicrosecond);

void BM_PugiSaveText(benchmark::State& state) {
    FullTown& t = Town();
    pugi::xml_document doc;
    doc.load_buffer(t.text.data(), t.text.size());
    for (auto _ : state) {
        std::ostringstream out;
        doc.save(out, "  ");
        benchmark::DoNotOptimize(out.str());
    }
    Report(state);
}
BENCHMARK(BM_PugiSaveText)->Unit(benchmark::kMicrosecond);

void BM_PrefsFlush(benchmark::State& state) {
    Town();
    for (auto _ : state) PlayerPrefs::Save();
}
BENCHMARK(BM_PrefsFlush)->Unit(benchmark::kMicrosecond);

void BM_PugiSaveFile(benchmark::State& state) {
    FullTown& t = Town();
    pugi::xml_document doc;
    doc.load_buffer(t.text.data(), t.text.size());
    const std::string path = Files::Join(t.folder, "pugi.xml");
    for (auto _ : state) benchmark::DoNotOptimize(doc.save_file(path.c_str(), "  "));
    Report(state);
}
BENCHMARK(BM_PugiSaveFile)->Unit(benchmark::kMicrosecond);

void BM_TownLoad(benchmark::State& state) {
    FullTown& t = Town();
    BEGround& g = *BEGround::instance;
    const std::string path = Files::Join(t.folder, "Config.xml");
    for (auto _ : state) {
        state.PauseTiming();
        t.town->InLoading = true;  // the clearing below would save an empty town
        g.BuildingDeleteAll();
        t.town->InLoading = false;
        t.town->StopAllRoutines();  // the save a second after each load
        t.engine->Step(1.0f / 60.0f);
        Files::WriteAllAtomic(path, t.text);
        state.ResumeTiming();
        t.town->Load();
    }
    if (g.AllBuildings().size() != static_cast<std::size_t>(t.buildings))
        state.SkipWithError("the town did not load whole");
    Report(state);
}
BENCHMARK(BM_TownLoad)->Unit(benchmark::kMillisecond);

}  // namespace
