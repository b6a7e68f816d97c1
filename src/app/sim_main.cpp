// hearthwall-sim: battles without a window, as fast as the machine goes, for balancing. Each
// battle prints one line of JSON; with --runs a summary line follows.
//
//   hearthwall-sim [--town FILE] [--seed N] [--runs N]      raids on a town
//   hearthwall-sim --attack FILE [--seed N] [--runs N]      an attack script on generated towns
//   hearthwall-sim --replay FILE                            a kept battle, checked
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
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/GameSetup.h"
#include "battle/BEUnitManager.h"
#include "battle/BattleButton.h"
#include "battle/BattleReplay.h"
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
    "       hearthwall-sim --attack FILE [--seed N] [--runs N]\n"
    "       hearthwall-sim --replay FILE\n"
    "  --town FILE    the town to raid (a Config.xml); default: the player's current town\n"
    "  --attack FILE  attack instead: the army and the drops by step of FILE (a replay file or\n"
    "                 an attack script of the same form) against a generated town per seed\n"
    "  --replay FILE  plays a kept battle and checks it ends as it ended (exit 0), else 3\n"
    "  --seed N       seed of the first battle (default 1)\n"
    "  --runs N       battles to play, seeds N, N+1, ... (default 1); a summary line follows\n";

struct Options {
    std::string town, attack, replay;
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
        } else if (a == "--attack") {
            o.attack = v;
        } else if (a == "--replay") {
            o.replay = v;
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
    if (!o.replay.empty() && (!o.attack.empty() || !o.town.empty() || o.runs != 1)) {
        error = "--replay plays its own battle once: no --attack, --town or --runs with it";
        return false;
    }
    if (!o.attack.empty() && !o.town.empty()) {
        error = "--attack plays against generated towns: no --town with it";
        return false;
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
    bool raid = true;
    std::uint64_t seed;
    double destruction, battleSeconds, wallSeconds;
    int stars, sent, lost;
    long long gold, elixir;
    std::int64_t steps;
    std::uint64_t hash;
};

// One battle: a raid on the town in the work folder, or the attack or kept battle `replay`.
// `ended` is what it ended with (unset when it never ended).
Outcome Play(std::uint64_t seed, int townLevel, std::shared_ptr<const hw::BattleReplay> replay,
             std::optional<hw::BattleOutcome>& ended) {
    hw::PlayerPrefs::DeleteAll();
    hw::prefs::aitype.Set(replay && !replay->raid ? 1 : 0);
    hw::prefs::townlevel.Set(townLevel);
    hw::Random::InitState(static_cast<std::uint32_t>(seed));
    auto engine = std::make_unique<hw::Engine>();
    hw::PhysicsWorld physics;
    engine->AddSystem(&physics);
    hw::BattleSceneOptions options;
    options.display = false;
    options.seed = seed;
    options.replay = replay;
    const auto start = std::chrono::steady_clock::now();
    hw::SceneBattle* battle = hw::BuildBattleScene(options);
    if (battle) battle->writeResult = false;  // the balancing runs leave no result behind
    Outcome o{};
    o.seed = seed;
    // A battle is over within its start countdown and battle time; the cap only guards a fault.
    const int maxSteps = static_cast<int>((32 + 240 + 10) / hw::SceneBattle::kStep);
    for (int i = 0; battle && i < maxSteps && !battle->GameEnd; ++i)
        engine->Step(hw::SceneBattle::kStep);
    o.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (battle) {
        o.raid = battle->isattacker;
        o.destruction = 100.0 * battle->Destruction();
        o.stars = battle->getStar();
        o.gold = static_cast<long long>(std::floor(battle->PlunderGold.Target()));
        o.elixir = static_cast<long long>(std::floor(battle->PlunderElixir.Target()));
        if (o.raid) {
            o.sent = hw::aiattacker::instance ? hw::aiattacker::instance->sent : 0;
        } else {
            for (const auto& u : battle->Units) o.sent += u->CountMax - std::max(u->Count, 0);
        }
        o.lost =
            o.sent -
            (hw::BEUnitManager::instance ? hw::BEUnitManager::instance->GetLiveUnitCount() : 0);
        o.battleSeconds = battle->battleTime();
        o.steps = battle->steps;
        // The state the moment the battle ended, as a kept battle records it.
        o.hash = battle->GameEnd ? battle->outcome.stateHash : hw::BattleStateHash(*battle);
        if (battle->GameEnd) ended = battle->outcome;
    }
    engine->RemoveSystem(&physics);
    engine.reset();
    return o;
}

void Print(const Outcome& o) {
    std::printf(
        "{\"seed\": %" PRIu64
        ", \"mode\": \"%s\", \"destruction\": %.1f, \"stars\": %d, "
        "\"gold_taken\": %lld, \"elixir_taken\": %lld, \"units_sent\": %d, \"units_lost\": %d, "
        "\"battle_seconds\": %.2f, \"steps\": %" PRId64
        ", \"wall_seconds\": %.3f, "
        "\"state_hash\": \"%016" PRIx64 "\"}\n",
        o.seed, o.raid ? "raid" : "attack", o.destruction, o.stars, o.gold, o.elixir, o.sent,
        o.lost, o.battleSeconds, o.steps, o.wallSeconds, o.hash);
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

// The attack script at `path`: a replay file or the same form with only the start, the army
// and the inputs. Each run plays it with its own seed against a town generated for it.
std::shared_ptr<hw::BattleReplay> ReadAttackScript(const std::string& path, std::string& error) {
    auto text = hw::Files::ReadAll(path);
    if (!text) {
        error = "cannot read the attack script '" + path + "'";
        return nullptr;
    }
    std::shared_ptr<hw::BattleReplay> script = hw::BattleReplay::FromXml(*text, error);
    if (!script) {
        error = "the attack script '" + path + "' does not read: " + error;
        return nullptr;
    }
    if (script->raid) {
        error = "the attack script '" + path + "' is a raid; raids take --town";
        return nullptr;
    }
    script->id.clear();
    script->seed.reset();
    script->town.reset();
    script->outcome.reset();
    return script;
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
    hw::Resources::SetRoot(HW_RESOURCE_DIR);
    // A kept battle or an attack script plays instead of a raid on a town.
    std::shared_ptr<hw::BattleReplay> battle;
    if (!options.replay.empty())
        battle = hw::BattleReplay::Read(options.replay, error);
    else if (!options.attack.empty())
        battle = ReadAttackScript(options.attack, error);
    if (!battle && !error.empty()) {
        std::fprintf(stderr, "hearthwall-sim: %s\n", error.c_str());
        return 1;
    }
    std::optional<std::string> text;
    if (!battle) {
        const std::string source =
            options.town.empty() ? hw::Files::DocumentsFolder() + "/Config.xml" : options.town;
        text = hw::Files::ReadAll(source);
        if (!text) {
            std::fprintf(stderr, "hearthwall-sim: cannot read the town file '%s'\n",
                         source.c_str());
            return 1;
        }
    }
    // A folder of the run's own: the raid reads Config.xml there and keeps its settings there.
    std::error_code ec;
    std::filesystem::path folder =
        std::filesystem::temp_directory_path(ec) / ("hearthwall-sim-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder, ec);
    if (ec || (text && !hw::Files::WriteAllAtomic(folder.string() + "/Config.xml", *text))) {
        std::fprintf(stderr, "hearthwall-sim: cannot prepare a work folder in %s\n",
                     folder.string().c_str());
        return 1;
    }
    hw::Files::SetDocumentsFolder(folder.string());
    hw::RegisterGameComponents();
    hw::Resources::ClearCache();
    const int level = battle ? battle->townLevel : TownHallLevel(folder.string());

    int status = 0;
    std::vector<Outcome> all;
    for (int i = 0; i < options.runs; ++i) {
        const std::uint64_t seed =
            battle && battle->seed ? *battle->seed : options.seed + static_cast<std::uint64_t>(i);
        std::optional<hw::BattleOutcome> ended;
        all.push_back(Play(seed, level, battle, ended));
        Print(all.back());
        std::fflush(stdout);
        if (!options.replay.empty() && !(ended && *ended == *battle->outcome)) {
            std::fprintf(stderr,
                         "hearthwall-sim: the replay '%s' did not end as the battle did: %s; "
                         "recorded: %s\n",
                         options.replay.c_str(),
                         ended ? ended->Describe().c_str() : "it never ended",
                         battle->outcome->Describe().c_str());
            status = 3;
        }
    }
    if (options.runs > 1) Summary(all);
    std::filesystem::remove_all(folder, ec);
    return status;
}
