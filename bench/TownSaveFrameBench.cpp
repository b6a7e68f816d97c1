// One save per frame, however many changes ask for one: a frame in which 70 changes each ask
// for a save (what a catch-up frame after a long absence does) against one save on its own.
//
//   BM_TownSaveOnce                 SceneTown::SaveNow: text, read-back check, durable write
//   BM_TownFrameWith70SaveRequests  70 changes asking for a save, then the frame that saves
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/io/Files.h"
#include "platform/io/PlayerPrefs.h"
#include "town/SceneTown.h"
#include "town/TownScene.h"

namespace {

using namespace hw;

// A new town of its own per benchmark, in a folder of its own.
struct NewTown {
    std::string folder;
    std::unique_ptr<Engine> engine;
    SceneTown* town = nullptr;

    NewTown() {
        char pattern[] = "/tmp/hw-saveframe-XXXXXX";
        folder = mkdtemp(pattern);
        Log::SetPrintLevel(LogLevel::Error);
        Files::SetDocumentsFolder(folder);
        PlayerPrefs::DeleteAll();
        Random::InitState(5);
        RegisterGameComponents();
        engine = std::make_unique<Engine>();
        town = BuildTownScene({false});
        engine->Step(1.0f / 60.0f);
    }
    ~NewTown() {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

void BM_TownSaveOnce(benchmark::State& state) {
    NewTown t;
    for (auto _ : state) {
        SceneTown::Gem.ChangeDelta(1);
        benchmark::DoNotOptimize(t.town->SaveNow());
    }
}
BENCHMARK(BM_TownSaveOnce)->Unit(benchmark::kMicrosecond);

void BM_TownFrameWith70SaveRequests(benchmark::State& state) {
    NewTown t;
    for (auto _ : state) {
        for (int i = 0; i < 70; ++i) {
            SceneTown::Gem.ChangeDelta(1);
            t.town->Save();
        }
        t.engine->Step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_TownFrameWith70SaveRequests)->Unit(benchmark::kMicrosecond);

}  // namespace
