// Reading and writing the town file of the largest town (bench/BenchTown.h), each against
// pugixml doing the same work alone, in the same run:
//
//   BM_TownLoadWhole   the file to a running town, display on: a fresh program whose first
//                      frame reads and checks the file and builds every building, troop and
//                      worker from its template                                     vs
//   BM_TownLoadPlain   pugixml parsing the same file and making the same template copies
//                      (building base and model, wall links, troop figures, workers)
//   BM_TownSaveWhole   SceneTown::SaveNow: the text, its read-back check, the preferences when
//                      they changed, the backup rename and the durable write        vs
//   BM_TownSavePlain   pugixml writing the same document, the same backup rename and the same
//                      atomic write with its fsyncs
//   BM_TownRead        file → checked document (townfile::ReadBest)     vs BM_PugiLoadFile
//   BM_TownCheck       text → checked document, from memory              vs BM_PugiParse
//   BM_TownSaveText    the buildings → file text                          vs BM_PugiSaveText
// Each benchmark builds its own town in its own folder, so they run in any order.
#include <benchmark/benchmark.h>

#include <memory>
#include <pugixml.hpp>
#include <sstream>
#include <string>

#include "BenchTown.h"
#include "definitions/ArmyType.h"
#include "definitions/BuildingType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "town/TownSave.h"

namespace {

using namespace hw;
using bench::BenchTown;

TownLimits Limits() {
    TownLimits limits;
    for (int t = 0; t < TBDatabase::GetBuildingCount(); ++t)
        limits.levelsPerType.push_back(
            static_cast<int>(TBDatabase::GetBuildingType(t)->Defs.size()));
    limits.troopTypeCount = TBDatabase::GetArmyTypeCount();
    return limits;
}

std::string FileText(const BenchTown& town) {
    auto text = Files::ReadAll(town.ConfigPath());
    return text ? *text : std::string();
}

void Report(benchmark::State& state, const BenchTown& town, const std::string& text) {
    state.counters["buildings"] = town.buildings();
    state.counters["bytes"] = static_cast<double>(text.size());
}

void BM_TownLoadWhole(benchmark::State& state) {
    BenchTown town({.display = true});
    const int buildings = town.buildings();
    for (auto _ : state) {
        state.PauseTiming();
        town.Stop();
        state.ResumeTiming();
        town.Start();
    }
    if (town.buildings() != buildings) state.SkipWithError("the town did not load whole");
    Report(state, town, FileText(town));
}
BENCHMARK(BM_TownLoadWhole)->Unit(benchmark::kMillisecond);

// The copies a load of the file makes, by template.
struct Copies {
    const GameObject* base = nullptr;
    const GameObject* worker = nullptr;
    int made = 0;

    Copies() {
        base = Resources::Load("Prefabs/Building/BuildingBase");
        worker = Resources::Load("Prefabs/Worker");
    }
    void Make(const GameObject* tmpl, GameObject* parent) {
        if (!tmpl) return;
        GameObject::Instantiate(tmpl, parent);
        ++made;
    }
    void OneBuilding(const pugi::xml_node& e, GameObject* root) {
        const int type = e.attribute("Type").as_int();
        const int level = e.attribute("Level").as_int();
        BuildingType* bt = TBDatabase::GetBuildingType(type);
        if (!bt) return;
        GameObject* go = GameObject::Instantiate(base, root);
        ++made;
        const int n = type == hw::Building::kArmyCamp ? std::max(1, level) : 1;
        const std::string model = "Prefabs/Building/" + bt->Name + "_" + std::to_string(n);
        Make(Resources::Load(model), go);
        if (type == hw::Building::kWall) {
            Make(Resources::Load(model + "Side"), go);
            Make(Resources::Load(model + "Side2"), go);
        }
        if (type == 1) Make(worker, root);  // a worker lives in each builder hut
        std::istringstream units(e.child("Unit").attribute("value").as_string());
        std::string count;
        for (int t = 0; std::getline(units, count, ','); ++t) {
            ArmyDef* def = TBDatabase::GetArmyDef(t, 1);
            for (int k = def ? std::atoi(count.c_str()) : 0; k > 0; --k)
                Make(def->prefab.get(), root);
        }
    }
};

void BM_TownLoadPlain(benchmark::State& state) {
    BenchTown town({.display = false});
    const std::string path = town.ConfigPath();
    Copies copies;
    int made = 0;
    GameObject* root = nullptr;
    for (auto _ : state) {
        state.PauseTiming();
        if (root) GameObject::Destroy(root);
        town.Step();
        copies.made = 0;
        state.ResumeTiming();
        pugi::xml_document doc;
        if (!doc.load_file(path.c_str())) state.SkipWithError("the town file did not parse");
        root = GameObject::Create("Copies");
        for (const pugi::xpath_node& n : doc.select_nodes("//Building"))
            copies.OneBuilding(n.node(), root);
        made = copies.made;
    }
    state.counters["copies"] = made;
}
BENCHMARK(BM_TownLoadPlain)->Unit(benchmark::kMillisecond);

void BM_TownSaveWhole(benchmark::State& state) {
    BenchTown town({.display = true});
    for (auto _ : state)
        if (!town.town().SaveNow()) state.SkipWithError("the town was not saved");
    Report(state, town, FileText(town));
}
BENCHMARK(BM_TownSaveWhole)->Unit(benchmark::kMicrosecond);

void BM_TownSavePlain(benchmark::State& state) {
    BenchTown town({.display = false});
    const std::string text = FileText(town);
    pugi::xml_document doc;
    doc.load_buffer(text.data(), text.size());
    const std::string path = town.ConfigPath();
    const std::string backup = Files::Join(town.folder(), "Config.backup.xml");
    for (auto _ : state) {
        std::ostringstream out;
        doc.save(out, "  ");
        if (Files::Exists(path)) Files::Rename(path, backup);
        if (!Files::WriteAllAtomic(path, out.str()))
            state.SkipWithError("the file was not written");
    }
    Report(state, town, text);
}
BENCHMARK(BM_TownSavePlain)->Unit(benchmark::kMicrosecond);

void BM_TownRead(benchmark::State& state) {
    BenchTown town({.display = false});
    const TownLimits limits = Limits();
    for (auto _ : state) {
        townfile::ReadOutcome outcome =
            townfile::ReadBest(town.folder(), "Config.xml", false, limits);
        if (!outcome.town) state.SkipWithError("the town file did not read");
        benchmark::DoNotOptimize(outcome.town.get());
    }
    Report(state, town, FileText(town));
}
BENCHMARK(BM_TownRead)->Unit(benchmark::kMicrosecond);

void BM_PugiLoadFile(benchmark::State& state) {
    BenchTown town({.display = false});
    const std::string path = town.ConfigPath();
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_file(path.c_str()));
    }
    Report(state, town, FileText(town));
}
BENCHMARK(BM_PugiLoadFile)->Unit(benchmark::kMicrosecond);

void BM_TownCheck(benchmark::State& state) {
    BenchTown town({.display = false});
    const std::string text = FileText(town);
    const TownLimits limits = Limits();
    for (auto _ : state) {
        std::string error;
        auto parsed = townfile::Parse(text, false, error);
        if (!parsed || !townfile::Validate(parsed->root, limits, error)) state.SkipWithError("bad");
        benchmark::DoNotOptimize(parsed.get());
    }
    Report(state, town, text);
}
BENCHMARK(BM_TownCheck)->Unit(benchmark::kMicrosecond);

void BM_PugiParse(benchmark::State& state) {
    BenchTown town({.display = false});
    const std::string text = FileText(town);
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(text.data(), text.size()));
    }
    Report(state, town, text);
}
BENCHMARK(BM_PugiParse)->Unit(benchmark::kMicrosecond);

void BM_TownSaveText(benchmark::State& state) {
    BenchTown town({.display = false});
    for (auto _ : state) benchmark::DoNotOptimize(town.town().SaveText());
    Report(state, town, FileText(town));
}
BENCHMARK(BM_TownSaveText)->Unit(benchmark::kMicrosecond);

void BM_PugiSaveText(benchmark::State& state) {
    BenchTown town({.display = false});
    const std::string text = FileText(town);
    pugi::xml_document doc;
    doc.load_buffer(text.data(), text.size());
    for (auto _ : state) {
        std::ostringstream out;
        doc.save(out, "  ");
        benchmark::DoNotOptimize(out.str());
    }
    Report(state, town, text);
}
BENCHMARK(BM_PugiSaveText)->Unit(benchmark::kMicrosecond);

}  // namespace
