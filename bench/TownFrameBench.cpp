// Cost of the town's frame at the town-hall-6 limits: every building type as many times as the
// hall allows, every producer filling, every builder busy on an upgrade, every barracks' queue
// full and camps with room. BM_TownFrame is one ordinary frame; BM_TownCatchUpFrame is the frame
// that brings in 30 days of closed game (upgrades end, producers fill up, troops train until
// the camps are full, each change saved).
#include <benchmark/benchmark.h>

#include "BenchTown.h"

namespace {

using namespace hw;
using bench::BenchTown;

constexpr double kThirtyDays = 30.0 * 86400.0;

void BM_TownFrame(benchmark::State& state) {
    BenchTown town;
    town.Start();
    town.Populate();
    town.Step();
    for (auto _ : state) town.Step();
    state.counters["buildings"] =
        static_cast<double>(BEGround::instance ? BEGround::instance->AllBuildings().size() : 0);
}
BENCHMARK(BM_TownFrame)->Unit(benchmark::kMicrosecond);

void BM_TownCatchUpFrame(benchmark::State& state) {
    BenchTown town;
    town.Start();
    town.Populate();
    const std::string saved = SceneTown::instance->getGameSave();
    for (auto _ : state) {
        state.PauseTiming();
        // The populated town again, loaded; its jobs run on from the file.
        SceneTown::instance->WriteToSave(saved);
        town.Start();
        BETime::timeAfterLastRun = kThirtyDays;
        state.ResumeTiming();
        town.Step();
    }
    // What the frame did: no upgrade left running, the camps full.
    int troops = 0, upgrading = 0;
    for (Building* b : BEGround::instance->AllBuildings()) {
        troops += b->GetUnitHousingSpaceTotal();
        upgrading += b->InUpgrade ? 1 : 0;
    }
    state.counters["troops"] = troops;
    state.counters["upgrading"] = upgrading;
}
BENCHMARK(BM_TownCatchUpFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
