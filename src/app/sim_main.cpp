// hearthwall-sim: raids on a town without a window, as fast as the machine goes, for
// balancing. Each raid prints one line of JSON; with --runs a summary line follows.
//
//   hearthwall-sim [--town FILE] [--seed N] [--runs N]
//
// The town is FILE, or the player's current town when no file is given. It is copied into a
// folder of the run's own, so neither the town nor the player's settings are touched.
#include <unistd.h>

#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/GameSetup.h"
#include "battle/BEUnitManager.h"
#include "battle/BattleScene.h"
#include "battle/BattleState.h"
#include "battle/SceneBattle.h"
#include "definitions/PrefKeys.h"
#include "opponents/aiattacker.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/io/Files.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/physics/PhysicsWorld.h"
#include "town/TownSave.h"

namespace {

constexpr const char* kUsage =
    "usage: hearthwall-sim [--town FILE] [--seed N] [--runs N]\n"
    "  --town FILE  the town to raid (a Config.xml); default: the player's current town\n"
    "  --seed N     seed of the first raid (default 1)\n"
    "  --runs N     raids to play, seeds N, N+1, ... (default 1); a summary line follows\n";

struct Options {
    std::string town;
    std::uint64_t seed = 1;
    int runs = 1;
};

bool ParseCount(const std::string& text, std::uint64_t& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    errno = 0;
    out = std::strtoull(text.c_str(), nullptr, 10);
    return errno == 0;
}

bool Parse(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            error = "help";
            return false;
        }
        if (i + 1 >= argc) {
            error = "'" + a + "' needs a value";
            return false;
        }
        const std::string v = argv[++i];
        std::uint64_t n = 0;
        if (a == "--town") {
            o.town = v;
        } else if (a == "--seed") {
            if (!ParseCount(v, n)) {
                error = "--seed takes a whole number, not '" + v + "'";
                return false;
            }
            o.seed = n;
        } else if (a == "--runs") {
            if (!ParseCount(v, n) || n < 1 || n > 1000000) {
                error = "--runs takes a whole number from 1 to 1000000, not '" + v + "'";
                return false;
            }
            o.runs = static_cast<int>(n);
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    return true;
}

// The town hall's level in a town file (1 when it has none), for the raid's strength.
int TownHallLevel(const std::string& folder) {
    std::string error;
    auto text = hw::Files::ReadAll(folder + "/Config.xml");
    if (!text) return 1;
    auto town = hw::townfile::Parse(*text, false, error);
    if (!town) return 1;
    for (pugi::xml_node e : town->root.children("Building"))
        if (e.attribute("Type").as_int(-1) == 0) return std::max(1, e.attribute("Level").as_int(1));
    return 1;
}

struct Outcome {
    std::uint64_t seed;
    double destruction, battleSeconds, wallSeconds;
    int stars, sent, lost;
    long long gold, elixir;
    std::int64_t steps;
    std::uint64_t hash;
};

Outcome Raid(std::uint64_t seed, int townLevel) {
    hw::PlayerPrefs::DeleteAll();
    hw::prefs::aitype.Set(0);
    hw::prefs::townlevel.Set(townLevel);
    hw::Random::InitState(static_cast<std::uint32_t>(seed));
    auto engine = std::make_unique<hw::Engine>();
    hw::PhysicsWorld physics;
    engine->AddSystem(&physics);
    hw::BattleSceneOptions options;
    options.display = false;
    options.seed = seed;
    const auto start = std::chrono::steady_clock::now();
    hw::SceneBattle* battle = hw::BuildBattleScene(options);
    if (battle) battle->writeResult = false;  // the balancing runs leave no result behind
    Outcome o{};
    o.seed = seed;
    // A raid is over within its start countdown and battle time; the cap only guards a fault.
    const int maxSteps = static_cast<int>((3 + 240 + 10) / hw::SceneBattle::kStep);
    for (int i = 0; battle && i < maxSteps && !battle->GameEnd; ++i)
        engine->Step(hw::SceneBattle::kStep);
    o.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (battle) {
        o.destruction = 100.0 * battle->Destruction();
        o.stars = battle->getStar();
        o.gold = static_cast<long long>(std::floor(battle->PlunderGold.Target()));
        o.elixir = static_cast<long long>(std::floor(battle->PlunderElixir.Target()));
        o.sent = hw::aiattacker::instance ? hw::aiattacker::instance->sent : 0;
        o.lost =
            o.sent -
            (hw::BEUnitManager::instance ? hw::BEUnitManager::instance->GetLiveUnitCount() : 0);
        o.battleSeconds = battle->battleTime();
        o.steps = battle->steps;
        o.hash = hw::BattleStateHash(*battle);
    }
    engine->RemoveSystem(&physics);
    engine.reset();
    return o;
}

void Print(const Outcome& o) {
    std::printf(
        "{\"seed\": %" PRIu64
        ", \"mode\": \"raid\", \"destruction\": %.1f, \"stars\": %d, "
        "\"gold_taken\": %lld, \"elixir_taken\": %lld, \"units_sent\": %d, \"units_lost\": %d, "
        "\"battle_seconds\": %.2f, \"steps\": %" PRId64
        ", \"wall_seconds\": %.3f, "
        "\"state_hash\": \"%016" PRIx64 "\"}\n",
        o.seed, o.destruction, o.stars, o.gold, o.elixir, o.sent, o.lost, o.battleSeconds, o.steps,
        o.wallSeconds, o.hash);
}

void Summary(const std::vector<Outcome>& all) {
    auto stat = [&](auto get, double& mean, double& sd) {
        mean = 0;
        for (const Outcome& o : all) mean += get(o);
        mean /= static_cast<double>(all.size());
        sd = 0;
        for (const Outcome& o : all) sd += (get(o) - mean) * (get(o) - mean);
        sd = std::sqrt(sd / static_cast<double>(all.size()));
    };
    double dm, ds, sm, ss, gm, gs, em, es, bm, bs;
    stat([](const Outcome& o) { return o.destruction; }, dm, ds);
    stat([](const Outcome& o) { return double(o.stars); }, sm, ss);
    stat([](const Outcome& o) { return double(o.gold); }, gm, gs);
    stat([](const Outcome& o) { return double(o.elixir); }, em, es);
    stat([](const Outcome& o) { return o.battleSeconds; }, bm, bs);
    double wall = 0, battle = 0;
    for (const Outcome& o : all) {
        wall += o.wallSeconds;
        battle += o.battleSeconds;
    }
    std::printf(
        "{\"summary\": true, \"runs\": %zu, \"destruction_mean\": %.2f, \"destruction_sd\": %.2f, "
        "\"stars_mean\": %.3f, \"stars_sd\": %.3f, \"gold_taken_mean\": %.1f, \"gold_taken_sd\": "
        "%.1f, \"elixir_taken_mean\": %.1f, \"elixir_taken_sd\": %.1f, \"battle_seconds_mean\": "
        "%.2f, \"battle_seconds_sd\": %.2f, \"wall_seconds\": %.3f, \"times_real_time\": %.1f}\n",
        all.size(), dm, ds, sm, ss, gm, gs, em, es, bm, bs, wall, wall > 0 ? battle / wall : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!Parse(argc, argv, options, error)) {
        if (error == "help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        std::fprintf(stderr, "hearthwall-sim: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    hw::Log::SetPrintLevel(hw::LogLevel::Error);
    const std::string source =
        options.town.empty() ? hw::Files::DocumentsFolder() + "/Config.xml" : options.town;
    auto text = hw::Files::ReadAll(source);
    if (!text) {
        std::fprintf(stderr, "hearthwall-sim: cannot read the town file '%s'\n", source.c_str());
        return 1;
    }
    // A folder of the run's own: the raid reads Config.xml there and keeps its settings there.
    std::error_code ec;
    std::filesystem::path folder =
        std::filesystem::temp_directory_path(ec) / ("hearthwall-sim-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder, ec);
    if (ec || !hw::Files::WriteAllAtomic(folder.string() + "/Config.xml", *text)) {
        std::fprintf(stderr, "hearthwall-sim: cannot prepare a work folder in %s\n",
                     folder.string().c_str());
        return 1;
    }
    hw::Files::SetDocumentsFolder(folder.string());
    hw::Resources::SetRoot(HW_RESOURCE_DIR);
    hw::RegisterGameComponents();
    hw::Resources::ClearCache();
    const int level = TownHallLevel(folder.string());

    std::vector<Outcome> all;
    for (int i = 0; i < options.runs; ++i) {
        all.push_back(Raid(options.seed + static_cast<std::uint64_t>(i), level));
        Print(all.back());
        std::fflush(stdout);
    }
    if (options.runs > 1) Summary(all);
    std::filesystem::remove_all(folder, ec);
    return 0;
}
