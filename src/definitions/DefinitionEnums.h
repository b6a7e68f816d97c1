#pragma once
// The enumerations of the definition records. Their numbers are stored in files and used as
// array indexes, so they never change.
#include <optional>
#include <string>
#include <string_view>

namespace hw {

// Currencies. Every three-element price, capacity and production array is indexed by Gold,
// Elixir, Gem.
enum class PayType { None = -1, Gold = 0, Elixir = 1, Gem = 2, Max = 3, emtiyaz = 4 };

// Building category: Deco is removable scenery, Wall walls, Tower defences.
enum class TargetType { Building = 0, Deco = 1, Resource = 2, Tower = 3, Wall = 4 };

enum class FavoriteTarget { None = 0, Resource = 1, Defense = 2, Wall = 3 };

enum class DamageType { None = 0, SingleTarget = 1, Splash = 2 };

enum class TargetMove { None = 0, Ground = 1, Air = 2, GroundnAir = 3 };

// Rows of a building's information panel.
enum class BDInfo {
    None = -1,
    CapacityGold = 0,
    CapacityElixir = 1,
    Capacity = 2,
    ProductionRate = 3,
    HitPoint = 4,
    StorageCapacity = 5,
    TroopCapacity = 6,
    TrainingCapacity = 7,
    DamagePerSecond = 8
};

// Rows of a troop's information panel.
enum class UnitInfo { None = -1, DamagePerSecond = 0, HitPoint = 1, TrainingCost = 2 };

// Index of a currency in the three-element arrays.
constexpr int Index(PayType p) {
    return static_cast<int>(p);
}

// Names as the definition file writes them. Parsing takes the exact name or the number of a
// listed value; anything else answers none.
std::string_view ToString(TargetType v);
std::string_view ToString(FavoriteTarget v);
std::string_view ToString(DamageType v);
std::string_view ToString(TargetMove v);
std::optional<TargetType> ParseTargetType(std::string_view text);
std::optional<FavoriteTarget> ParseFavoriteTarget(std::string_view text);
std::optional<DamageType> ParseDamageType(std::string_view text);
std::optional<TargetMove> ParseTargetMove(std::string_view text);

}  // namespace hw
