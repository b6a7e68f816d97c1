// Making up an opponent town: the town-hall-6 generator (budgets, spiral, walls, loot and the
// document) against parsing the same document from its text, the cheapest way to have that
// town in memory otherwise.
//
//   BM_GenerateOpponentTown   aibuilder::Build at town hall 6      vs BM_ParseOpponentTown
#include <benchmark/benchmark.h>

#include <memory>
#include <pugixml.hpp>
#include <sstream>
#include <string>

#include "app/GameSetup.h"
#include "definitions/TBDatabase.h"
#include "opponents/aibuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/RandomStream.h"
#include "platform/core/Resources.h"

namespace {

using namespace hw;

struct World {
    World() {
        Log::SetPrintLevel(LogLevel::Error);
        Resources::SetRoot(HW_RESOURCE_DIR);
        RegisterGameComponents();
        engine = std::make_unique<Engine>();
        TBDatabase::CreateInScene();
    }
    std::unique_ptr<Engine> engine;
};

World& TheWorld() {
    static World world;
    return world;
}

std::unique_ptr<pugi::xml_document> Generate(RandomStream& stream) {
    aibuilder b;
    b.THLevel = 6;
    b.random = &stream;
    return b.Build(1000000);
}

void BM_GenerateOpponentTown(benchmark::State& state) {
    TheWorld();
    RandomStream stream(1);
    std::size_t buildings = 0;
    for (auto _ : state) {
        std::unique_ptr<pugi::xml_document> doc = Generate(stream);
        buildings = 0;
        for (pugi::xml_node e : doc->child("Map").children("Building")) {
            (void)e;
            ++buildings;
        }
        benchmark::DoNotOptimize(buildings);
    }
    state.counters["buildings"] = static_cast<double>(buildings);
}
BENCHMARK(BM_GenerateOpponentTown)->Unit(benchmark::kMicrosecond);

void BM_ParseOpponentTown(benchmark::State& state) {
    TheWorld();
    RandomStream stream(1);
    std::ostringstream text;
    Generate(stream)->save(text);
    const std::string xml = text.str();
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_string(xml.c_str()));
    }
}
BENCHMARK(BM_ParseOpponentTown)->Unit(benchmark::kMicrosecond);

}  // namespace
