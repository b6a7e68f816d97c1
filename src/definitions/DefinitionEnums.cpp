/*
 * Translates the definition enumerations to and from their file names through one constant table
 * per enumeration. The public overloads just pick a table, and two templates, NameOf and Parse, do
 * the searching in both directions. A new enumeration value therefore needs a row here, or it has
 * no name and cannot be read.
 */
#include "definitions/DefinitionEnums.h"

#include <array>
#include <charconv>
#include <utility>

namespace hw {
namespace {

template <class E, std::size_t N>
using NameTable = std::array<std::pair<E, std::string_view>, N>;

// The row count is written out by hand and must match the rows. Too many rows do not compile; too
// few leave a filler row with value 0 and an empty name, which an empty text would then match.
constexpr NameTable<TargetType, 5> kTargetTypes{{{TargetType::Building, "Building"},
                                                 {TargetType::Deco, "Deco"},
                                                 {TargetType::Resource, "Resource"},
                                                 {TargetType::Tower, "Tower"},
                                                 {TargetType::Wall, "Wall"}}};
constexpr NameTable<FavoriteTarget, 4> kFavoriteTargets{{{FavoriteTarget::None, "None"},
                                                         {FavoriteTarget::Resource, "Resource"},
                                                         {FavoriteTarget::Defense, "Defense"},
                                                         {FavoriteTarget::Wall, "Wall"}}};
constexpr NameTable<DamageType, 3> kDamageTypes{{{DamageType::None, "None"},
                                                 {DamageType::SingleTarget, "SingleTarget"},
                                                 {DamageType::Splash, "Splash"}}};
constexpr NameTable<TargetMove, 4> kTargetMoves{{{TargetMove::None, "None"},
                                                 {TargetMove::Ground, "Ground"},
                                                 {TargetMove::Air, "Air"},
                                                 {TargetMove::GroundnAir, "GroundnAir"}}};

template <class E, std::size_t N>
std::string_view NameOf(const NameTable<E, N>& table, E v) {
    for (const auto& [value, name] : table)
        if (value == v) return name;
    // A value without a row gives an empty view. The other results point at string literals, so
    // they stay valid for the whole run.
    return {};
}

// The exact name, or the number of a listed value (files written by hand sometimes carry it).
template <class E, std::size_t N>
std::optional<E> Parse(const NameTable<E, N>& table, std::string_view text) {
    // Names are tried first and compared with case, so "wall" matches nothing and then fails as a
    // number too.
    for (const auto& [value, name] : table)
        if (name == text) return value;
    int number = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be used up: "4x" stops early and is refused. Blanks are not trimmed
    // here, so " 4" is refused as well.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    // Going through the table keeps unlisted numbers out of the enumeration: as a TargetType "4"
    // gives Wall, while "5" gives none.
    for (const auto& [value, name] : table)
        if (static_cast<int>(value) == number) return value;
    return std::nullopt;
}

}  // namespace

std::string_view ToString(TargetType v) {
    return NameOf(kTargetTypes, v);
}
std::string_view ToString(FavoriteTarget v) {
    return NameOf(kFavoriteTargets, v);
}
std::string_view ToString(DamageType v) {
    return NameOf(kDamageTypes, v);
}
std::string_view ToString(TargetMove v) {
    return NameOf(kTargetMoves, v);
}

std::optional<TargetType> ParseTargetType(std::string_view t) {
    return Parse(kTargetTypes, t);
}
// The same word can have different numbers in different enumerations: "Resource" is 1 here but 2
// as a TargetType, so the parser must fit the field.
std::optional<FavoriteTarget> ParseFavoriteTarget(std::string_view t) {
    return Parse(kFavoriteTargets, t);
}
std::optional<DamageType> ParseDamageType(std::string_view t) {
    return Parse(kDamageTypes, t);
}
std::optional<TargetMove> ParseTargetMove(std::string_view t) {
    return Parse(kTargetMoves, t);
}

}  // namespace hw
