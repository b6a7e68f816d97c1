#pragma once
// One kind of troop: its name (template base and icon), what it aims at, how much room it
// takes, how long it trains, how it moves and reaches, and one ArmyDef per level.
#include <deque>
#include <functional>
#include <optional>
#include <pugixml.hpp>
#include <string>

#include "definitions/ArmyDef.h"
#include "definitions/DefinitionEnums.h"
#include "platform/render/Sprite.h"

namespace hw {

struct ProgressInfo;

class ArmyType {
  public:
    ArmyType() = default;
    ArmyType(int id, std::string name, FavoriteTarget favoriteTarget, DamageType damageType,
             TargetMove targets, int housingSpace, int trainingTime, float moveSpeed,
             float attackSpeed, int barrackLevelRequired, float attackRange, std::string info,
             std::string desc);
    // From an <ArmyType> element with its levels; raises DefinitionError when malformed. The
    // description key is replaced by its localised text.
    static ArmyType FromElement(const pugi::xml_node& e);

    int ID = 0;
    std::string Name;
    const Sprite* Icon = nullptr;
    std::string Info;
    std::string Desc;                   // localised text
    std::optional<std::string> DescId;  // the localisation id Desc was read from, if any
    FavoriteTarget eFavoriteTarget = FavoriteTarget::None;
    DamageType eDamageType = DamageType::None;
    TargetMove eTargets = TargetMove::None;
    int HousingSpace = 0;
    int TrainingTime = 10;  // seconds per troop
    float MoveSpeed = 0;
    float AttackSpeed = 0;
    int BarrackLevelRequired = 0;
    float AttackRange = 0;
    std::deque<ArmyDef> Defs;  // Defs[n - 1] is level n

    // Desc = the text of DescId in the current language (nothing without an id).
    void LocaliseDesc();
    // Appends a level with its template "Prefabs/Army/<Name>_<n>".
    ArmyDef& Add(ArmyDef def);
    // Defs[level - 1]; a level outside 1 … count is logged as an error and answers none.
    ArmyDef* GetDefine(int level);
    ArmyDef* GetDefLast();
    // Damage per second of the level's template: the battle code knows its weapons and
    // installs the sum through TemplateDamage. 0 without a template or without that hook.
    int getDPS(const ArmyDef& ad) const;
    // Fills one information row for troop level `level`.
    void UIFillProgress(ProgressInfo& progress, UnitInfo type, int level);

    void Save(pugi::xml_document& d, pugi::xml_node parent) const;
    void SaveInfo(pugi::xml_document& d, pugi::xml_node parent) const;

    // Sum of the weapons' damage of a troop template; set by the battle code.
    static std::function<float(const GameObject& prefab)> TemplateDamage;
};

}  // namespace hw
