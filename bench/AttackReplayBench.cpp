// A full attack of the largest army against a generated town-hall-6 town, played headless as
// hearthwall-sim --replay plays it: the army is the camps' full capacity at town hall 6 (three
// camps of 60) filled with every troop type in turn, dropped around the town at one troop a step
// from the first moment dropping is allowed, with both items on the town hall, until the battle
// ends. Reports battle seconds per second of the machine's time; a second run has the most
// troops the camps take (the types of the least housing only).
//
//   BM_AttackReplayLargestArmy   the attack read from its file and played (what --replay does)
//   BM_AttackPlayLargestArmy     the baseline: the same attack, already in memory, played
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameSetup.h"
#include "battle/BattleReplay.h"
#include "battle/BattleScene.h"
#include "battle/SceneBattle.h"
#include "definitions/ArmyType.h"
#include "definitions/BuildingDef.h"
#include "definitions/BuildingType.h"
#include "definitions/PrefKeys.h"
#include "definitions/TBDatabase.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/io/Files.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using namespace hw;

constexpr int kHall = 6;
constexpr int kCampType = 8;

// The housing of every camp a town-hall-6 town may have, each at the highest level it allows.
int LargestCapacity() {
    const BuildingType* camp = TBDatabase::GetBuildingType(kCampType);
    if (!camp) return 0;
    int best = 0;
    for (const BuildingDef& d : camp->Defs)
        if (d.TownHallLevelRequired <= kHall) best = std::max(best, d.TroopCapacity);
    return camp->MaxCount.size() >= kHall ? best * camp->MaxCount[kHall - 1] : best;
}

// The attack: the army and its drops, as an attack script would give them. The army holds
// every troop type in turn, or with `smallest` only the types of the least housing (the most
// troops the camps take).
std::shared_ptr<BattleReplay> LargestAttack(bool smallest) {
    auto r = std::make_shared<BattleReplay>();
    r->townLevel = kHall;
    r->maxCapacity = 250000;
    const int types = TBDatabase::GetArmyTypeCount();
    r->camps.assign(static_cast<std::size_t>(types), 0);
    int least = 1 << 30;
    for (int t = 0; t < types; ++t)
        least = std::min(least, TBDatabase::GetArmyType(t)->HousingSpace);
    // Every type in turn, one at a time, while one still fits.
    for (int room = LargestCapacity(), added = 1; added;) {
        added = 0;
        for (int t = 0; t < types; ++t) {
            const int space = TBDatabase::GetArmyType(t)->HousingSpace;
            if (space > 0 && space <= room && (!smallest || space == least)) {
                room -= space;
                ++r->camps[static_cast<std::size_t>(t)];
                added = 1;
            }
        }
    }
    std::int64_t step = 101;  // dropping opens 2 s into the countdown
    int n = 0;
    for (int t = 0; t < types; ++t) {
        r->inputs.push_back({BattleInput::Kind::SelectUnit, t, Vec3(0), step});
        for (int i = 0; i < r->camps[static_cast<std::size_t>(t)]; ++i, ++n) {
            const float a = 0.61803f * 6.2831853f * static_cast<float>(n);
            r->inputs.push_back(
                {BattleInput::Kind::Drop, -1, Vec3(21 * std::cos(a), 0, 21 * std::sin(a)), step++});
        }
    }
    for (int item = 1; item >= 0; --item) {
        r->inputs.push_back({BattleInput::Kind::SelectItem, item, Vec3(0), step});
        r->inputs.push_back({BattleInput::Kind::Item, -1, Vec3(0), ++step});
    }
    return r;
}

struct Setup {
    std::string file[2];
    std::shared_ptr<BattleReplay> attack[2];
    int troops[2] = {0, 0};
    Setup() {
        Log::SetPrintLevel(LogLevel::Error);
        const std::string folder =
            (std::filesystem::temp_directory_path() / "hearthwall-replay-bench").string();
        std::filesystem::create_directories(folder);
        Files::SetDocumentsFolder(folder);
        Resources::SetRoot(HW_RESOURCE_DIR);
        RegisterGameComponents();
        Resources::ClearCache();
        Engine engine;
        TBDatabase::CreateInScene();
        for (int k = 0; k < 2; ++k) {
            attack[k] = LargestAttack(k == 1);
            for (int c : attack[k]->camps) troops[k] += c;
            file[k] = folder + "/largest-attack-" + std::to_string(k) + ".xml";
            Files::WriteAllAtomic(file[k], attack[k]->ToXml());
        }
    }
};

Setup& TheSetup() {
    static Setup setup;
    return setup;
}

struct Played {
    double seconds = 0, percent = 0;
};

// Plays the attack to its end.
Played Play(std::shared_ptr<const BattleReplay> attack) {
    PlayerPrefs::DeleteAll();
    Random::InitState(1);
    auto engine = std::make_unique<Engine>();
    PhysicsWorld physics;
    engine->AddSystem(&physics);
    BattleSceneOptions o;
    o.display = false;
    o.seed = 1;
    o.replay = std::move(attack);
    SceneBattle* battle = BuildBattleScene(o);
    const int maxSteps = static_cast<int>((32 + 240 + 10) / SceneBattle::kStep);
    for (int i = 0; battle && i < maxSteps && !battle->GameEnd; ++i)
        engine->Step(SceneBattle::kStep);
    Played p;
    if (battle) p = {battle->battleTime(), static_cast<double>(battle->outcome.percent)};
    engine->RemoveSystem(&physics);
    return p;
}

void Report(benchmark::State& state, double battleSeconds, const Played& last) {
    state.counters["troops"] = TheSetup().troops[state.range(0)];
    state.counters["destroyed_percent"] = last.percent;
    state.counters["battle_seconds"] = last.seconds;
    // Battle seconds played per second of the machine's time.
    state.counters["x_real_time"] = benchmark::Counter(battleSeconds, benchmark::Counter::kIsRate);
}

void BM_AttackReplayLargestArmy(benchmark::State& state) {
    Setup& s = TheSetup();
    double seconds = 0;
    Played last;
    for (auto _ : state) {
        std::string error;
        std::shared_ptr<BattleReplay> attack =
            BattleReplay::FromXml(Files::ReadAll(s.file[state.range(0)]).value_or(""), error);
        if (!attack) {
            state.SkipWithError(error.c_str());
            return;
        }
        last = Play(attack);
        seconds += last.seconds;
    }
    Report(state, seconds, last);
}

void BM_AttackPlayLargestArmy(benchmark::State& state) {
    Setup& s = TheSetup();
    double seconds = 0;
    Played last;
    for (auto _ : state) {
        last = Play(s.attack[state.range(0)]);
        seconds += last.seconds;
    }
    Report(state, seconds, last);
}

}  // namespace

// 0: every troop type (the brief's largest army); 1: the most troops the camps take.
BENCHMARK(BM_AttackReplayLargestArmy)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AttackPlayLargestArmy)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);
