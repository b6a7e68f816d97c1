/*
 * Folds a battle's state into one 64-bit number, so two runs can be compared by a single value.
 * Overall figures go in first, then the random stream, the units and the buildings. The order of
 * visiting counts: the same units listed in another order would normally give another hash.
 */
#include "battle/BattleState.h"

#include <cstring>

#include "battle/BEHealth.h"
#include "battle/BEUnit.h"
#include "battle/BEUnitManager.h"
#include "battle/BattleRandom.h"
#include "battle/SceneBattle.h"
#include "grid/BEGround.h"
#include "platform/core/GameObject.h"
#include "town/Building.h"

namespace hw {

namespace {
// FNV-1a over the bytes of each value: floats by their bits, so any drift shows.
struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    // Hashes the value's raw bytes, so it suits plain numbers but not types with padding or
    // pointers. The width counts too, and 0.0f and -0.0f differ.
    template <class T>
    void Add(const T& v) {
        Bytes(&v, sizeof v);
    }
};
}  // namespace

std::uint64_t BattleStateHash(const SceneBattle& battle) {
    Hasher h;
    h.Add(battle.steps);
    h.Add(battle.InGame);
    h.Add(battle.GameEnd);
    h.Add(battle.timeStart);
    h.Add(battle.timeEnd);
    h.Add(battle.Gold.Target());
    h.Add(battle.Elixir.Target());
    h.Add(battle.PlunderGold.Target());
    h.Add(battle.PlunderElixir.Target());
    // Runs whose random streams have parted show it here, even while their units still match.
    h.Add(BattleRandom::rules.StateHash());
    // Empty references are skipped and add nothing, so a cleared slot does not alter the hash.
    if (const BEUnitManager* m = BEUnitManager::instance)
        for (const auto& group : m->UnitGroups)
            for (const auto& r : group)
                if (const BEUnit* u = r.get()) {
                    const Vec3 p = u->transform().position();
                    h.Add(u->Type);
                    h.Add(p.x);
                    h.Add(p.y);
                    h.Add(p.z);
                    h.Add(static_cast<int>(u->currState));
                    if (const BEHealth* hp = u->Health.get()) h.Add(hp->health);
                }
    if (const BEGround* g = BEGround::instance)
        for (const Building* b : g->AllBuildings()) {
            h.Add(b->Type);
            const GameObject* model = b->goCenter.get();
            const BEHealth* hp = model ? model->GetComponent<BEHealth>() : nullptr;
            // The -1 keeps a building without a model or health distinct from one at health 0.
            h.Add(hp ? hp->health : -1.0f);
        }
    return h.h;
}

}  // namespace hw
