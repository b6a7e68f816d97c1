// The town's frame at the town-hall-6 limits (every building type as many times as the hall
// allows, each at its top level, camps full, every barracks' queue full), in pairs measured in
// the same run:
//
//   BM_TownFrameOffscreen   one whole frame, display and pixels on (software renderer,
//                           1280×720)                                      vs
//   BM_TownFramePlainSdl    the same frame's triangles, lines, textures and texts drawn by plain
//                           SDL calls into the same target; the pictures must be equal
//   BM_TownCatchUp30Days    the frame that brings in 30 days of closed game (upgrades end,
//                           producers fill, troops train until the camps are full, with the
//                           save that asks for), display on, no pixels     vs
//   BM_TownFrameWithDisplay one ordinary frame of the town that catch-up leaves, display on,
//                           no pixels
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "BenchTown.h"
#include "PlainSdl.h"

namespace {

using namespace hw;
using bench::BenchTown;

constexpr double kThirtyDays = 30.0 * 86400.0;

// Peak resident memory of the process so far, in MB (Linux reports kilobytes).
double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_TownFrameOffscreen(benchmark::State& state) {
    BenchTown town({.display = true, .pixels = true});
    town.Step();
    RenderSystem::FrameTimes sum;
    for (auto _ : state) {
        town.Step();
        const RenderSystem::FrameTimes& t = town.render().frameTimes();
        sum.logic += t.logic;
        sum.drawing += t.drawing;
        sum.present += t.present;
    }
    const double n = std::max<double>(1, static_cast<double>(state.iterations()));
    state.counters["logic_ms"] = sum.logic * 1e3 / n;
    state.counters["drawing_ms"] = sum.drawing * 1e3 / n;
    state.counters["buildings"] = town.buildings();
    state.counters["commands"] = town.render().stats().commands;
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_TownFrameOffscreen)->Unit(benchmark::kMillisecond);

void BM_TownFramePlainSdl(benchmark::State& state) {
    BenchTown town({.display = true, .pixels = true});
    town.Step();
    town.Step();
    auto plain = bench::PlainSdl::Checked(*town.offscreen(), town.render().drawList(), state);
    if (!plain) return;
    for (auto _ : state) plain->Draw();
    state.counters["calls"] = plain->calls();
}
BENCHMARK(BM_TownFramePlainSdl)->Unit(benchmark::kMillisecond);

// The two above taking turns frame by frame, so that a busy machine slows both alike: "ratio"
// is the engine's frame time over plain SDL's.
void BM_TownFrameVersusPlainSdl(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    BenchTown town({.display = true, .pixels = true});
    town.Step();
    town.Step();
    auto plain = bench::PlainSdl::Checked(*town.offscreen(), town.render().drawList(), state);
    if (!plain) return;
    double engineSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        town.Step();
        auto t1 = Clock::now();
        plain->Draw();
        auto t2 = Clock::now();
        engineSeconds += std::chrono::duration<double>(t1 - t0).count();
        plainSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = std::max<double>(1, static_cast<double>(state.iterations()));
    state.counters["engine_ms"] = engineSeconds * 1e3 / n;
    state.counters["plain_ms"] = plainSeconds * 1e3 / n;
    state.counters["ratio"] = plainSeconds > 0 ? engineSeconds / plainSeconds : 0;
}
BENCHMARK(BM_TownFrameVersusPlainSdl)->Unit(benchmark::kMillisecond);

// The frame the catch-up is measured against is an ordinary frame of the town the player has
// once caught up: the same buildings and the same 150 trained troops. (The largest town's camps
// hold a mix of troop types, a third of the figures, so its frame draws much less than this
// town does on any frame.) The town is read back from the file the catch-up saved, so its
// troops stand in their camps as on every frame after their walk there.
void BM_TownFrameWithDisplay(benchmark::State& state) {
    BenchTown town({.display = true, .pixels = false, .jobs = true});
    town.CatchUp(kThirtyDays);
    town.Start();
    town.Step();
    for (auto _ : state) town.Step();
    state.counters["buildings"] = town.buildings();
    state.counters["troops"] = town.troops();
}
BENCHMARK(BM_TownFrameWithDisplay)->Unit(benchmark::kMicrosecond);

void BM_TownCatchUp30Days(benchmark::State& state) {
    BenchTown town({.display = true, .pixels = false, .jobs = true});
    const std::string saved = town.town().getGameSave();
    for (auto _ : state) {
        state.PauseTiming();
        // The same town again, loaded; its jobs run on from the file.
        town.town().WriteToSave(saved);
        town.Start();
        state.ResumeTiming();
        town.CatchUp(kThirtyDays);
    }
    // What the frame did: no upgrade left running, the camps full.
    int upgrading = 0;
    for (Building* b : BEGround::instance->AllBuildings()) upgrading += b->InUpgrade ? 1 : 0;
    state.counters["troops"] = town.troops();
    state.counters["upgrading"] = upgrading;
}
BENCHMARK(BM_TownCatchUp30Days)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
