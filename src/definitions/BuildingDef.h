#pragma once
// What one level of a building type costs and does.
#include <array>
#include <pugixml.hpp>
#include <string>

#include "definitions/DefinitionEnums.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace hw {

class Image;
class Text;

class BuildingDef {
  public:
    BuildingDef() = default;
    // From values; a malformed price, capacity or production text is logged and reads as zeros.
    BuildingDef(int hitPoint, const std::string& buildPrice, int buildTime,
                int townHallLevelRequired, const std::string& capacity,
                const std::string& production, int trainingQueueMax, int troopCapacity);
    // From a <BuildingDef> element; raises DefinitionError when it is malformed.
    static BuildingDef FromElement(const pugi::xml_node& e);

    Ref<const GameObject> prefab;  // template of this level (given by BuildingType::Add)
    int HitPoint = 0;
    std::array<int, 3> BuildPrice{};  // Gold, Elixir, Gem; for scenery the removal price
    int BuildTime = 0;                // seconds; for scenery the removal time
    int RewardExp = 0;                // truncate(sqrt(BuildTime))
    int TownHallLevelRequired = 0;
    PayType eProductionType = PayType::None;  // last currency with a non-zero production
    std::array<int, 3> ProductionPerHour{};
    std::array<float, 3> ProductionRate{};  // per second
    std::array<int, 3> Capacity{};
    int TrainingQueueMax = 16;
    int TroopCapacity = 16;
    // Defence figures: only SetTower writes them; the definition file does not carry them.
    float DamagePerSecond = 0;
    float DamagePerShot = 0;
    float Range = 0;
    float AttackSpeed = 0;
    DamageType eDamageType = DamageType::None;
    TargetMove eTagetType = TargetMove::None;

    // "a,b,c" → array[0..2]. False (array unchanged from the first bad piece on) when there
    // are fewer than three pieces or one of the first three is not a whole number.
    static bool ParseStringToArray(std::array<int, 3>& array, const std::string& strValue);

    bool HasCapacity() const;
    int GetProductionPerHour() const;
    float GetProductionRate() const;
    void SetTower(float _DamagePerSecond, float _DamagePerShot, float _Range, float _AttackSpeed,
                  DamageType _eDamageType, TargetMove _eTagetType);
    // First currency with a non-zero price (Gold, Elixir, Gem); 0 when all are zero.
    int GetPriceType() const;
    // Icon and "#,##0" amount of the first non-zero price; nothing when the price is zero.
    void PriceInfoApply(Image* _PriceIcon, Text* _Price) const;
    // Writes each non-zero price into the text (when given), white when the town can pay it,
    // red otherwise. The answer is that of the last non-zero entry; false when all are zero.
    bool PriceInfoCheck(Text* _Price) const;

    void Save(pugi::xml_document& d, pugi::xml_node parent) const;

  private:
    void Init(int hitPoint, const std::array<int, 3>& price, int buildTime,
              int townHallLevelRequired, const std::array<int, 3>& capacity,
              const std::array<int, 3>& production, int trainingQueueMax, int troopCapacity);
};

}  // namespace hw
