/*
 * Maps input kinds to their replay names and back through one table, so both directions agree; a
 * kind outside the table is named Point, while an unknown name gives nothing, which lets the
 * replay reader refuse the file.
 */
#include "battle/BattleInput.h"

#include <array>
#include <utility>

namespace hw {

namespace {
using Kind = BattleInput::Kind;
constexpr std::array<std::pair<Kind, std::string_view>, 8> kNames{{
    {Kind::SelectUnit, "SelectUnit"},
    {Kind::SelectItem, "SelectItem"},
    {Kind::Point, "Point"},
    {Kind::Drop, "Drop"},
    {Kind::Item, "Item"},
    {Kind::HoldStart, "HoldStart"},
    {Kind::HoldEnd, "HoldEnd"},
    {Kind::Retreat, "Retreat"},
}};
}  // namespace

std::string_view BattleInput::KindName(Kind kind) {
    for (const auto& [k, name] : kNames)
        if (k == kind) return name;
    return "Point";
}

std::optional<BattleInput::Kind> BattleInput::KindNamed(std::string_view name) {
    for (const auto& [k, n] : kNames)
        if (n == name) return k;
    return std::nullopt;
}

}  // namespace hw
