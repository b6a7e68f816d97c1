/*
 * Turns the tally of a finished battle into the figures shown and paid out. ScoreBattle runs the
 * chain: buildings left give the destruction, destruction and the town hall give an outcome code,
 * and the code gives the stars and, with the stake, the medals. The code describes the attacker in
 * both modes, so a raid has to turn the result round for the defending player. Nothing is kept
 * between calls.
 */
#include "battle/BattleScore.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace hw {

namespace {
constexpr int kStakes[] = {6, 12, 21, 33, 48, 60};
}

int BattleScore::Stake(int townLevel) {
    // The clamp bounds must match the table's six entries. Level 0 is treated as 1 and gives 6;
    // level 9 is treated as 6 and gives 60.
    return kStakes[std::clamp(townLevel, 1, 6) - 1];
}

// With 12 of 25 buildings left this gives 0.52. The early return avoids dividing by zero, and the
// clamp keeps the result within 0 to 1.
float BattleScore::Destruction(int left, int first) {
    if (first <= 0) return 0;
    return 1.0f - static_cast<float>(std::clamp(left, 0, first)) / static_cast<float>(first);
}

// Full destruction is tested first, so it gives 30 whatever the hall flag says. At 0.52 the code
// is 20 with the hall down and 10 without; at 0.3 it is 10 or -30.
int BattleScore::cucEmtiyaz(float d, bool townHallDestroyed) {
    if (d >= 1) return 30;
    if (townHallDestroyed) return d >= 0.5f ? 20 : 10;
    return d >= 0.5f ? 10 : -30;
}

int BattleScore::StarsOf(int code) {
    switch (code) {
        case 30:
            return 3;
        case 20:
            return 2;
        case 10:
            return 1;
        default:
            return 0;
    }
}

// For a stake of 21 the codes 30, 20, 10 and -30 give 21, 14, 7 and -21. The division comes before
// the doubling, so a stake that is not a multiple of 3 would be rounded down first.
int BattleScore::realEmtiaz(int code, int s) {
    switch (code) {
        case 30:
            return s;
        case 20:
            return 2 * (s / 3);
        case 10:
            return s / 3;
        default:
            return -s;
    }
}

// For a stake of 21 the same codes give -14, -7, 0 and 14, so a defender risks at most two thirds
// of the stake.
int BattleScore::cucAttackerEmtiyaz(int code, int s) {
    switch (code) {
        case 30:
            return -2 * (s / 3);
        case 20:
            return -(s / 3);
        case 10:
            return 0;
        default:
            return 2 * (s / 3);
    }
}

// With a stake of 21, skipping at code -30 costs 14, at code 20 it costs 7, and at code 10
// nothing.
int BattleScore::SkipMedals(int code, int s) {
    // Giving up costs what a defence would earn at this moment, but a defence that is being
    // lost must not turn into a gain by giving up.
    return -std::abs(cucAttackerEmtiyaz(code, s));
}

int BattleScore::GemBonus(double gold, double elixir) {
    // Both shares are added before rounding down: 1200 and 900 give 2.4 + 1.8, so 4 Gems rather
    // than 3. Infinite or NaN amounts end as 0, and the cap keeps the cast within an int.
    const double g = std::floor(std::max(gold, 0.0) / 500 + std::max(elixir, 0.0) / 500);
    return std::isfinite(g) ? static_cast<int>(std::min(g, 1e9)) : 0;
}

bool BattleScore::Won(int stars, bool raid) {
    return stars > 0 && (stars != 1 || !raid);
}

// Lists shorter than `brought` count as 0 for the missing types. With 20 brought, 5 alive and 3
// not dropped, 12 are lost.
std::vector<int> LossesOf(const BattleTally& t) {
    std::vector<int> lost(t.brought.size(), 0);
    if (t.raid) return lost;
    auto at = [](const std::vector<int>& v, std::size_t i) { return i < v.size() ? v[i] : 0; };
    for (std::size_t i = 0; i < lost.size(); ++i)
        lost[i] = std::max(0, t.brought[i] - at(t.alive, i) - at(t.notDropped, i));
    return lost;
}

BattleSnapshot ScoreBattle(const BattleTally& t) {
    BattleSnapshot s;
    s.raid = t.raid;
    s.skipped = t.raid && t.skipped;
    s.destruction = BattleScore::Destruction(t.buildingsLeft, t.buildingsFirst);
    const int code = BattleScore::cucEmtiyaz(s.destruction, t.townHallDestroyed);
    const int attackerStars = BattleScore::StarsOf(code);
    s.casualties = LossesOf(t);
    // A skipped raid gives up the loot on offer at the start instead of what was taken so far,
    // while its medals still follow the damage done up to now.
    if (s.skipped) {
        s.percent = 70;
        s.stars = 0;
        s.win = false;
        s.medals = BattleScore::SkipMedals(code, t.stake);
        s.plunderGold = t.skipGold;
        s.plunderElixir = t.skipElixir;
        s.gold = -t.skipGold;
        s.elixir = -t.skipElixir;
        return s;
    }
    s.percent = static_cast<int>(std::lround(s.destruction * 100));
    // An attacker's single star leaves the defender 2, which still wins the raid.
    s.stars = t.raid ? 3 - attackerStars : attackerStars;
    s.win = BattleScore::Won(s.stars, t.raid);
    s.plunderGold = t.plunderGold;
    s.plunderElixir = t.plunderElixir;
    if (t.raid) {
        s.medals = BattleScore::cucAttackerEmtiyaz(code, t.stake);
        s.gold = -t.plunderGold;
        s.elixir = -t.plunderElixir;
    } else {
        s.medals = BattleScore::realEmtiaz(code, t.stake);
        s.gold = t.plunderGold;
        s.elixir = t.plunderElixir;
        if (s.medals >= 0) s.gemBonus = BattleScore::GemBonus(t.plunderGold, t.plunderElixir);
    }
    return s;
}

}  // namespace hw
