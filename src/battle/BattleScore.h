#pragma once
// How a battle scores: the share of the defender's town destroyed, the outcome code and stars
// that follow from it, the medals the player wins or loses in either mode, and the Gem bonus of
// a won attack. Pure tables, so every rule can be checked on its own.
#include <vector>

namespace hw {

struct BattleScore {
    // Medal stake by the player's town-hall level 1 … 6 (held to the table).
    static int Stake(int townLevel);
    // Share destroyed, 0 … 1; a town with nothing to count gives 0.
    static float Destruction(int left, int first);
    // The attacker's outcome: 30 everything, 20 hall and half, 10 hall or half, -30 neither.
    static int cucEmtiyaz(float destruction, bool townHallDestroyed);
    static int StarsOf(int code);
    // The player's medals when the player attacked, and when the player defended a raid.
    static int realEmtiaz(int code, int stake);
    static int cucAttackerEmtiyaz(int code, int stake);
    // What skipping a raid costs: what a defence would lose now, and never a gain.
    static int SkipMedals(int code, int stake);
    // Gems for a won attack's plunder: one per 500 of Gold and Elixir together.
    static int GemBonus(double plunderGold, double plunderElixir);
    // Won: at least one star in an attack, at least two defender's stars in a raid.
    static bool Won(int shownStars, bool raid);
};

// Everything the end of a battle shows and hands to the town, taken once when it ends (the
// field keeps moving behind the result, which must not change).
struct BattleSnapshot {
    bool raid = false;
    bool skipped = false;
    float destruction = 0;  // 0 … 1
    int percent = 0;        // as shown: 70 for a skipped raid
    int stars = 0;          // as the player sees them
    bool win = false;
    int medals = 0;   // the player's change
    double gold = 0;  // the player's change of Gold (negative in a raid)
    double elixir = 0;
    double plunderGold = 0;  // what the attacker took, as shown
    double plunderElixir = 0;
    int gemBonus = 0;             // attacks only, when no medals were lost
    std::vector<int> casualties;  // per troop type; all zero in a raid
};

// What the end is scored from.
struct BattleTally {
    bool raid = false;
    bool skipped = false;
    int stake = 6;
    int buildingsFirst = 0;
    int buildingsLeft = 0;
    bool townHallDestroyed = false;
    double plunderGold = 0, plunderElixir = 0;
    double skipGold = 0, skipElixir = 0;  // loot on offer when the raid started
    // Per troop type: brought, alive on the field, never dropped (attack only).
    std::vector<int> brought, alive, notDropped;
};

BattleSnapshot ScoreBattle(const BattleTally& t);
// Troops lost so far, per type: brought − alive − not dropped, never below 0.
std::vector<int> LossesOf(const BattleTally& t);

}  // namespace hw
