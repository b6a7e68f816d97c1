// The largest battle fields at the fixed step of 0.02 s, without drawing: a raid of 37 raiders
// and an attack-sized field of 180 troops against a town-hall-6 town (36 buildings, 150 walls,
// 8 turrets), with cannonballs, arrows, flames, beams, bombs, fireballs and missiles in flight.
// Each is set against Box2D's own steps of the same battle (the baseline, in the same run: the
// same bodies in the same states, step by step), and reports how many times faster than real
// time it runs and the peak memory of the process.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "battle/BEUnitManager.h"
#include "battle/BattleScene.h"
#include "battle/BattleState.h"
#include "battle/SceneBattle.h"
#include "definitions/PrefKeys.h"
#include "grid/BEGround.h"
#include "opponents/aiattacker.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/io/Files.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/physics/PhysicsWorld.h"
#include "town/Building.h"

namespace {

using namespace hw;

// Peak resident memory of the process in MB (Linux).
double PeakMegabytes() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// A town-hall-6 town on the 32-tile grid: a 6×6 block of 36 buildings (8 of them turrets) on
// a 4-tile pitch, inside a ring of 150 walls.
std::string HallSixTown() {
    std::ostringstream s;
    s << "<?xml version=\"1.0\"?>\n<Map>\n  <ConfigVersion value=\"1\"/>\n"
      << "  <Gold value=\"500000\"/>\n  <Elixir value=\"500000\"/>\n";
    const int types[36] = {0,  11, 3, 4, 12, 5, 6, 13, 3, 4,  11, 7, 8, 12, 3,  4, 5, 6,
                           11, 1,  1, 1, 12, 3, 4, 5,  6, 13, 7,  8, 1, 1,  12, 3, 4, 5};
    for (int i = 0; i < 36; ++i) {
        const int x = 4 + (i % 6) * 4, y = 4 + (i / 6) * 4;
        const int level = types[i] == 0 ? 6 : 2;
        s << "  <Building Type=\"" << types[i] << "\" Level=\"" << level << "\" TilePosX=\"" << x
          << "\" TilePosY=\"" << y << "\"/>\n";
    }
    int walls = 0;
    for (int i = 0; i < 30 && walls < 150; ++i)
        for (int side = 0; side < 4 && walls < 150; ++side) {
            const int x = side < 2 ? 1 + i : (side == 2 ? 1 : 30);
            const int y = side < 2 ? (side == 0 ? 1 : 30) : 1 + i;
            s << "  <Building Type=\"2\" Level=\"3\" TilePosX=\"" << x << "\" TilePosY=\"" << y
              << "\"/>\n";
            ++walls;
        }
    s << "</Map>\n";
    return s.str();
}

// The battle's physics world, keeping the time its Box2D steps take apart from the rest.
class TimedPhysicsWorld : public PhysicsWorld {
  public:
    bool timing = false;  // off in BattleStep: its clock reads are not the battle's work
    double box2dSeconds = 0;

  protected:
    void StepBox2D(float dt) override {
        if (!timing) return PhysicsWorld::StepBox2D(dt);
        const auto start = std::chrono::steady_clock::now();
        PhysicsWorld::StepBox2D(dt);
        box2dSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};

struct Field {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<TimedPhysicsWorld> physics;
    SceneBattle* battle = nullptr;
    std::vector<Vec3> unitPositions;
    std::vector<std::pair<Vec3, Vec3>> boxes;  // centre, size of every building collider

    ~Field() {
        if (engine) engine->RemoveSystem(physics.get());
        engine.reset();
    }
};

void Prepare() {
    static bool done = false;
    if (done) return;
    done = true;
    Log::SetPrintLevel(LogLevel::Error);
    const std::string folder =
        (std::filesystem::temp_directory_path() / "hearthwall-battle-bench").string();
    std::filesystem::create_directories(folder);
    Files::SetDocumentsFolder(folder);
    Files::WriteAllAtomic(folder + "/Config.xml", HallSixTown());
    Resources::SetRoot(HW_RESOURCE_DIR);
    RegisterGameComponents();
    Resources::ClearCache();
}

// The field with `troops` troops of every kind around the town, fighting, missiles falling.
std::unique_ptr<Field> MakeField(int troops) {
    Prepare();
    PlayerPrefs::DeleteAll();
    prefs::aitype.Set(0);
    prefs::townlevel.Set(6);
    Random::InitState(1);
    auto f = std::make_unique<Field>();
    f->engine = std::make_unique<Engine>();
    f->physics = std::make_unique<TimedPhysicsWorld>();
    f->engine->AddSystem(f->physics.get());
    BattleSceneOptions o;
    o.display = false;
    o.seed = 1;
    f->battle = BuildBattleScene(o);
    f->engine->Step(0.02f);
    if (GameObject* raiders = GameObject::Find("aiattacker")) GameObject::Destroy(raiders);
    BEUnitManager::instance->RemoveAll();
    for (int i = 0; i < troops; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(troops);
        const float r = 17.5f + static_cast<float>(i % 3);
        BEUnitManager::instance->Add(0, i % 10, 1, Vec3(r * std::cos(a), 0, r * std::sin(a)),
                                     math::Identity());
    }
    // Run in until the troops have landed and the fight is on.
    for (int i = 0; i < 150; ++i) f->engine->Step(0.02f);
    return f;
}

// One measured step of the battle. Kept out of line so that an instruction count can be
// limited to it (callgrind --toggle-collect='*PlayStep*').
[[gnu::noinline]] void PlayStep(Field& f, std::int64_t n) {
    // A missile from the sky every second, so every shot kind is in flight.
    if (n % 50 == 0) f.battle->MissleFire(Vec3(0, 0, 0), f.battle->prefSmallMissle);
    f.engine->Step(0.02f);
}

// The battle's state at the end, in two exact halves: a faster step must not change it.
void ReportHash(benchmark::State& state, Field& f) {
    const std::uint64_t hash = BattleStateHash(*f.battle);
    state.counters["hash_hi"] = static_cast<double>(hash >> 32);
    state.counters["hash_lo"] = static_cast<double>(hash & 0xffffffffu);
}

void BattleStep(benchmark::State& state) {
    const int troops = static_cast<int>(state.range(0));
    auto f = MakeField(troops);
    std::int64_t n = 0;
    for (auto _ : state) PlayStep(*f, n++);
    state.counters["alive_at_end"] = BEUnitManager::instance->GetLiveUnitCount();
    // Battle seconds played per second of the machine's time.
    state.counters["x_real_time"] =
        benchmark::Counter(0.02 * static_cast<double>(n), benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = PeakMegabytes();
    ReportHash(state, *f);
}

// The baseline: the same battle played the same way, timing only Box2D's own step of its
// world, so Box2D sees the same bodies with the same velocities and contacts as inside the
// battle (a world stepped bare from one moment keeps the troops' last velocities and piles
// them into each other, which is other work). Its time is wall time, like BattleStep's Time.
void RawBox2DStep(benchmark::State& state) {
    auto f = MakeField(static_cast<int>(state.range(0)));
    state.counters["bodies"] = f->physics->bodyCount();
    f->physics->timing = true;
    std::int64_t n = 0;
    for (auto _ : state) {
        f->physics->box2dSeconds = 0;
        PlayStep(*f, n++);
        state.SetIterationTime(f->physics->box2dSeconds);
    }
    ReportHash(state, *f);
}

}  // namespace

// 37 raiders: the largest raid (town-hall 6); 180 troops: the largest attack field.
BENCHMARK(BattleStep)->Arg(37)->Arg(180)->Iterations(1500)->Unit(benchmark::kMicrosecond);
BENCHMARK(RawBox2DStep)
    ->Arg(37)
    ->Arg(180)
    ->Iterations(1500)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
