#pragma once
// One kind of building: its name (template base and icon), footprint, category, how many a
// town may have per town-hall level, and one BuildingDef per level.
#include <deque>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "definitions/BuildingDef.h"
#include "definitions/DefinitionEnums.h"
#include "platform/render/Sprite.h"

namespace hw {

class BuildingType {
  public:
    BuildingType() = default;
    // From values; `maxCount` is comma-separated, town-hall level 1 first.
    BuildingType(int id, std::string name, int tileX, int tileZ, TargetType category,
                 const std::string& maxCount, std::string info, std::string desc);
    // From a <BuildingType> element with its levels; raises DefinitionError when malformed.
    static BuildingType FromElement(const pugi::xml_node& e);

    int ID = 0;
    std::string Name;
    const Sprite* Icon = nullptr;
    std::string Info;
    std::string Desc;
    int TileX = 1;
    int TileZ = 1;
    TargetType Category = TargetType::Building;
    // Whether raiders choose it to attack: everything but scenery and walls (a wall only when
    // it stands in a troop's way).
    bool IsTarget() const { return Category != TargetType::Deco && Category != TargetType::Wall; }
    std::vector<int> MaxCount;     // MaxCount[L - 1] for a town hall of level L
    std::deque<BuildingDef> Defs;  // Defs[n - 1] is level n; addresses stay put as levels are added

    // Appends a level and gives it its template: "Prefabs/Building/<Name>_1" for every level,
    // except the army camp, which has one template per level.
    BuildingDef& Add(BuildingDef def);
    BuildingDef* GetDefine(int level);  // none outside 1 … count
    const BuildingDef* GetDefine(int level) const;
    BuildingDef* GetDefLast();  // none when the type has no levels
    const BuildingDef* GetDefLast() const;
    // Smallest town-hall level allowing more than CurrentCount buildings; -1 when none does.
    int GetMoreBuildTownLevel(int CurrentCount) const;
    // Last level whose town-hall requirement is met by TownLevel; 1 when none is.
    int GetMaxLevleByTownLevel(int TownLevel) const;

    void Save(pugi::xml_document& d, pugi::xml_node parent) const;
    void SaveInfo(pugi::xml_document& d, pugi::xml_node parent) const;
};

}  // namespace hw
